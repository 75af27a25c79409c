#ifndef LMINDEXFEEDER_H
#define LMINDEXFEEDER_H

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lucene {
namespace index {
class IndexWriter;
}
} // namespace lucene

/// Adds the documents of an index build to a CLucene index writer on a
/// thread of its own, so that reading the work's entries and indexing them
/// overlap. The writer is used by that thread only until finish() returns.
class LmIndexFeeder {
public:
    /// The fields of one entry's document, in UTF-8: the indexing thread
    /// decodes them.
    struct Entry {
        QByteArray key;
        QByteArray content;
        QList<QByteArray> footnotes;
        QList<QByteArray> headings;
        QByteArray strongs;
        QByteArray morphs;
    };

    /// fieldChars bounds every field text, in wide characters.
    LmIndexFeeder(lucene::index::IndexWriter* writer, std::size_t fieldChars);
    /// Waits for the thread; an error of the writer is dropped.
    ~LmIndexFeeder();

    void add(Entry&& entry);
    /// Indexes what is queued, ends the thread and throws the writer's
    /// error again, if there was one.
    void finish();

private:
    void run();
    void flush();

    lucene::index::IndexWriter* m_writer;
    std::size_t m_fieldChars;
    std::vector<Entry> m_batch;
    std::deque<std::vector<Entry>> m_queue;
    /// Batches indexed already: freed by the reading thread, which made them.
    std::vector<std::vector<Entry>> m_indexed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

#endif
