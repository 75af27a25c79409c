#ifndef LMRAWFILES_H
#define LMRAWFILES_H

#include <QByteArray>
#include <QString>

#include <rawfiles.h>

/// SWORD's file-per-entry driver (personal commentaries), confined to its
/// own data folder: an entry whose index names a file outside that folder
/// (by "..", an absolute name or a link) is neither read nor written, and a
/// work holding such an entry is not writable at all.
class LmRawFiles : public sword::RawFiles {
public:
    LmRawFiles(const char* path, const char* name, const char* description,
               SWTextEncoding encoding, SWTextDirection direction,
               SWTextMarkup markup, const char* language);

    sword::SWBuf& getRawEntryBuf() const override;
    void setEntry(const char* text, long length = -1) override;
    void linkEntry(const sword::SWKey* linkKey) override;
    void deleteEntry() override;
    bool isWritable() const override;

    /// Why the work is not writable; empty when nothing stands against it.
    QString writeProblem() const { return m_writeProblem; }

    /// True when the entry file name, as the index holds it, names a file
    /// inside folder (after "..", links and the folder's own links resolve).
    static bool insideFolder(const QString& folder, const QByteArray& name);

private:
    /// The file name the index holds for the current entry; empty for none.
    QByteArray currentName() const;

    QString m_folder;
    QString m_writeProblem;
};

#endif
