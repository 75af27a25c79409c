/*
 * Hands entries from the thread that reads a work to a second thread that turns them into CLucene
 * documents. add() collects entries into a batch, flush() moves full batches into a bounded queue,
 * and run() takes them out, indexes them and passes them back to be freed. The queue, the returned
 * batches, the done flag and the error are shared under one mutex, with one condition variable for
 * both directions. Call finish() after the last add(): it sends the partly filled batch and
 * reports a failure of the writer.
 */
#include "backend/drivers/lmindexfeeder.h"

#include <algorithm>

#include <QString>

#include <CLucene.h>

namespace {
const std::size_t BATCH = 64;
// At most 1024 entries wait in the queue, which bounds memory when indexing is slower than
// reading.
const std::size_t QUEUED_BATCHES = 16;
} // namespace

LmIndexFeeder::LmIndexFeeder(lucene::index::IndexWriter* writer, std::size_t fieldChars)
    : m_writer(writer), m_fieldChars(fieldChars) {
    m_batch.reserve(BATCH);
    // Started last, when all that run() uses has been set up.
    m_thread = std::thread(&LmIndexFeeder::run, this);
}

// Without finish() a partly filled batch is lost, but batches already queued are still indexed
// before the thread ends.
LmIndexFeeder::~LmIndexFeeder() {
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
}

// m_batch is used without the lock, so add() and finish() belong to one thread.
void LmIndexFeeder::add(Entry&& entry) {
    m_batch.push_back(std::move(entry));
    if (m_batch.size() >= BATCH)
        flush();
}

void LmIndexFeeder::flush() {
    if (m_batch.empty())
        return;
    std::vector<std::vector<Entry>> indexed;
    std::unique_lock<std::mutex> lock(m_mutex);
    // The error is part of the condition because the indexing thread ends on one, and nobody would
    // then make room in the queue.
    m_changed.wait(lock, [this] { return m_queue.size() < QUEUED_BATCHES || m_error; });
    if (!m_error)
        m_queue.push_back(std::move(m_batch));
    indexed.swap(m_indexed);
    lock.unlock();
    m_changed.notify_all();
    // After an error the batch was not moved and its entries are dropped here; after a move,
    // clear() brings the vector back to a known state.
    m_batch.clear();
    m_batch.reserve(BATCH);
    // The texts are freed here, by the thread that made them: freeing them
    // on the other thread would make both wait for the allocator.
    indexed.clear();
}

void LmIndexFeeder::finish() {
    flush();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Read without the lock, which is fine once the thread has been joined.
    if (m_error)
        std::rethrow_exception(m_error);
}

void LmIndexFeeder::run() {
    std::vector<wchar_t> buffer(m_fieldChars);
    // Every text cut at the buffer's size, as wide characters.
    auto wide = [&buffer](const QByteArray& utf8) {
        const QString text = QString::fromUtf8(utf8);
        // One place is kept for the terminator, which toWCharArray() does not write: with a buffer
        // of 5, a text of 7 units is cut to 4. The returned pointer holds its text only until the
        // next call.
        const QString cut = text.size() >= static_cast<int>(buffer.size())
                                ? text.left(static_cast<int>(buffer.size()) - 1)
                                : text;
        const int n = cut.toWCharArray(buffer.data());
        buffer[static_cast<std::size_t>(n)] = L'\0';
        return buffer.data();
    };
    // The library stores a text as 16-bit units and cuts what lies beyond:
    // a key is stored as its UTF-16 units, letters past 16 bits as their two
    // surrogates, which the search reads back whole.
    std::vector<wchar_t> keyBuffer(m_fieldChars);
    auto units = [&keyBuffer](const QByteArray& utf8) {
        const QString text = QString::fromUtf8(utf8);
        int n = std::min(text.size(), static_cast<int>(keyBuffer.size()) - 1);
        // A cut must not split a surrogate pair: with a buffer of 5, three letters and a pair give
        // n = 4, whose last unit is half the pair, so n becomes 3.
        if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
            --n;
        for (int i = 0; i < n; ++i)
            keyBuffer[static_cast<std::size_t>(i)] = static_cast<wchar_t>(text.at(i).unicode());
        keyBuffer[static_cast<std::size_t>(std::max(n, 0))] = L'\0';
        return keyBuffer.data();
    };
    const int storedKey = lucene::document::Field::STORE_YES | lucene::document::Field::INDEX_NO;
    const int tokenized = lucene::document::Field::STORE_NO | lucene::document::Field::INDEX_TOKENIZED;
    for (;;) {
        std::vector<Entry> batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The done flag counts only once the queue is empty, so everything queued earlier
            // still gets indexed.
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_done; });
            if (m_queue.empty())
                return;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Tells a waiting flush() that there is room again.
        m_changed.notify_all();
        try {
            for (const Entry& e : batch) {
                lucene::document::Document doc;
                // The document takes ownership of its fields and frees them at the end of each
                // round.
                doc.add(*_CLNEW lucene::document::Field(_T("key"), units(e.key), storedKey));
                doc.add(*_CLNEW lucene::document::Field(_T("content"), wide(e.content), tokenized));
                for (const QByteArray& f : e.footnotes)
                    doc.add(*_CLNEW lucene::document::Field(_T("footnote"), wide(f), tokenized));
                for (const QByteArray& h : e.headings)
                    doc.add(*_CLNEW lucene::document::Field(_T("heading"), wide(h), tokenized));
                if (!e.strongs.isEmpty())
                    doc.add(*_CLNEW lucene::document::Field(_T("strong"), wide(e.strongs), tokenized));
                if (!e.morphs.isEmpty())
                    doc.add(*_CLNEW lucene::document::Field(_T("morph"), wide(e.morphs), tokenized));
                m_writer->addDocument(&doc);
            }
        } catch (...) {
            // The batch and all that is queued go back unindexed, to be freed by the other side.
            // Setting the error wakes a waiting flush() and makes later ones drop their batches.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = std::current_exception();
            m_indexed.push_back(std::move(batch));
            while (!m_queue.empty()) {
                m_indexed.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            m_changed.notify_all();
            return;
        }
        // No notification is needed, as nobody waits for returned batches; the next flush() picks
        // them up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_indexed.push_back(std::move(batch));
    }
}
