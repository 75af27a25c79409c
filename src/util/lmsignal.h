#ifndef LUMORA_UTIL_LMSIGNAL_H
#define LUMORA_UTIL_LMSIGNAL_H

#include <QObject>

/// Carries the changed() signal of a key.
class LmSignal : public QObject {
    Q_OBJECT
public:
    explicit LmSignal(QObject* parent = nullptr);

    void emitChanged() { emit changed(); }

signals:
    void changed();
};

#endif
