int lumoraMain(int argc, char* argv[]);

int main(int argc, char* argv[]) {
    return lumoraMain(argc, argv);
}
