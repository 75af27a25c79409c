#ifndef LMBLOCKINDEXINPUT_H
#define LMBLOCKINDEXINPUT_H

#include <cstdint>
#include <memory>
#include <vector>

#include <CLucene.h>

/// A file of an index read in blocks of 16 KiB, of which a few stay at
/// hand: the library reads its files a kilobyte at a time, and the parts of
/// one compound file it reads in turn lie far apart. Copies share the open
/// file and its blocks: the library makes a copy for every term and list of
/// postings it reads. Copies are read by one thread at a time.
class LmBlockIndexInput : public lucene::store::IndexInput {
public:
    /// Null when the file cannot be opened.
    static LmBlockIndexInput* open(const char* path);
    ~LmBlockIndexInput() override;

    lucene::store::IndexInput* clone() const override;
    uint8_t readByte() override;
    void readBytes(uint8_t* b, const int32_t len) override;
    void close() override;
    int64_t getFilePointer() const override { return m_position; }
    void seek(const int64_t pos) override;
    int64_t length() const override { return m_length; }
    const char* getDirectoryType() const override;
    const char* getObjectName() const override;

private:
    struct Block {
        int64_t start = -1;
        int32_t size = 0;
        uint64_t used = 0;
        std::unique_ptr<uint8_t[]> bytes;
    };
    struct File;

    LmBlockIndexInput(std::shared_ptr<File> file, int64_t length);
    LmBlockIndexInput(const LmBlockIndexInput& other);
    /// The block holding the byte at the position, read when not at hand.
    const Block& blockAt(int64_t position);

    std::shared_ptr<File> m_file;
    int64_t m_length;
    int64_t m_position = 0;
    /// The block last read from, which another copy may have reused since.
    const Block* m_current = nullptr;
};

#endif
