/*
 * Serves CLucene's reads of one index file from a small cache of blocks. open() makes the shared
 * File, which owns the descriptor and the blocks, and clone() hands out further readers on it,
 * each with its own position. Reads go through blockAt(), which finds the block in the cache or
 * loads it over the least recently used one. Nothing here locks, so readers sharing a File must
 * not run at the same time.
 */
#include "backend/drivers/lmblockindexinput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const int32_t blockBytes = 16384;
const std::size_t blocksAtHand = 8;
} // namespace

// The vector of blocks keeps its size for the File's whole life, so pointers to its elements, such
// as m_current, stay valid. The descriptor is closed when the last reader sharing the File goes.
struct LmBlockIndexInput::File {
    int descriptor = -1;
    std::vector<Block> blocks = std::vector<Block>(blocksAtHand);
    uint64_t uses = 0;
    ~File() {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

LmBlockIndexInput* LmBlockIndexInput::open(const char* path) {
    auto file = std::make_shared<File>();
    file->descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file->descriptor < 0)
        return nullptr;
    struct stat info;
    // A folder can be opened for reading too, so the kind is checked. Returning null here also
    // closes the descriptor, through the File's destructor.
    if (::fstat(file->descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    return new LmBlockIndexInput(std::move(file), static_cast<int64_t>(info.st_size));
}

LmBlockIndexInput::LmBlockIndexInput(std::shared_ptr<File> file, int64_t length)
    : m_file(std::move(file)), m_length(length) {}

// m_current is left null: the copy finds its block on its first read.
LmBlockIndexInput::LmBlockIndexInput(const LmBlockIndexInput& other)
    : lucene::store::IndexInput(other), m_file(other.m_file), m_length(other.m_length),
      m_position(other.m_position) {}

LmBlockIndexInput::~LmBlockIndexInput() = default;

lucene::store::IndexInput* LmBlockIndexInput::clone() const { return new LmBlockIndexInput(*this); }

const LmBlockIndexInput::Block& LmBlockIndexInput::blockAt(int64_t position) {
    // Blocks start at multiples of 16384: position 40000 lies 7232 bytes into the block starting
    // at 32768.
    const int64_t start = position - position % blockBytes;
    // The start must be compared, not just the pointer, since another reader may have loaded other
    // bytes into that block. A hit here leaves the block's use count as it was.
    if (m_current && m_current->start == start)
        return *m_current;
    File& file = *m_file;
    Block* oldest = &file.blocks.front();
    for (Block& block : file.blocks) {
        if (block.start == start) {
            block.used = ++file.uses;
            m_current = &block;
            return block;
        }
        // Blocks never filled have a use count of 0, below any count given out, so they are taken
        // first.
        if (block.used < oldest->used)
            oldest = &block;
    }
    // Marked as holding nothing until the read is complete; if it throws, no reader can take the
    // half-filled block for its old contents.
    oldest->start = -1;
    if (!oldest->bytes)
        oldest->bytes.reset(new uint8_t[blockBytes]);
    // The last block may be short: in a file of 40000 bytes the one at 32768 has 7232.
    const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(blockBytes, m_length - start));
    int32_t got = 0;
    while (got < wanted) {
        // pread takes its own offset and may return less than asked, hence the loop. A return of 0
        // means the file has become shorter than it was at open().
        const ssize_t n = ::pread(file.descriptor, oldest->bytes.get() + got,
                                  static_cast<std::size_t>(wanted - got), start + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _CLTHROWA(CL_ERR_IO, "read past EOF");
        got += static_cast<int32_t>(n);
    }
    oldest->start = start;
    oldest->size = got;
    oldest->used = ++file.uses;
    m_current = oldest;
    return *oldest;
}

uint8_t LmBlockIndexInput::readByte() {
    if (m_position >= m_length)
        _CLTHROWA(CL_ERR_IO, "read past EOF");
    const Block& block = blockAt(m_position);
    return block.bytes[static_cast<std::size_t>(m_position++ - block.start)];
}

void LmBlockIndexInput::readBytes(uint8_t* b, const int32_t len) {
    // Checked before anything is copied, so a request that reaches past the end leaves the
    // position alone.
    if (len < 0 || len > m_length - m_position)
        _CLTHROWA(CL_ERR_IO, "read past EOF");
    int32_t done = 0;
    while (done < len) {
        const Block& block = blockAt(m_position);
        const int32_t offset = static_cast<int32_t>(m_position - block.start);
        // A read may cross blocks: 10 bytes from position 16380 take 4 from the first block and 6
        // from the next.
        const int32_t n = std::min(len - done, block.size - offset);
        if (n <= 0)
            _CLTHROWA(CL_ERR_IO, "read past EOF");
        std::memcpy(b + done, block.bytes.get() + offset, static_cast<std::size_t>(n));
        done += n;
        m_position += n;
    }
}

// Does nothing, as other readers may still use the descriptor.
void LmBlockIndexInput::close() {}

void LmBlockIndexInput::seek(const int64_t pos) {
    // The end itself is a valid position; only a read from there throws.
    if (pos < 0 || pos > m_length)
        _CLTHROWA(CL_ERR_IO, "seek past EOF");
    m_position = pos;
}

const char* LmBlockIndexInput::getDirectoryType() const { return "FSDirectory"; }

const char* LmBlockIndexInput::getObjectName() const { return "LmBlockIndexInput"; }
