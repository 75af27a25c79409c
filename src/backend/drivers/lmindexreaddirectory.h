#ifndef LMINDEXREADDIRECTORY_H
#define LMINDEXREADDIRECTORY_H

#include <CLucene.h>

/// An index folder for searching whose files are read in large blocks
/// (LmBlockIndexInput). It is not shared with the library's own folder
/// objects: release it with _CLDECDELETE, never close().
class LmIndexReadDirectory : public lucene::store::FSDirectory {
public:
    explicit LmIndexReadDirectory(const char* path);

    bool openInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error,
                   int32_t bufferSize = -1) override;
};

#endif
