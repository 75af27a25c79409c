/*
 * Hands an index file to the block reader when that can open it, and otherwise to the library's
 * directory, which then fills in ret or error.
 */
#include "backend/drivers/lmindexreaddirectory.h"

#include <string>

#include "backend/drivers/lmblockindexinput.h"

LmIndexReadDirectory::LmIndexReadDirectory(const char* path) { init(path); }

bool LmIndexReadDirectory::openInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error,
                                     int32_t bufferSize) {
    const std::string path = std::string(getDirName()) + '/' + name;
    if (LmBlockIndexInput* const input = LmBlockIndexInput::open(path.c_str())) {
        // error stays untouched on this path.
        ret = input;
        return true;
    }
    // What cannot be opened so fails as the library reports it.
    return lucene::store::FSDirectory::openInput(name, ret, error, bufferSize);
}
