#ifndef LUMORA_FRONTEND_BOOKSHELFMANAGER_LMTRANSFERGUARD_H
#define LUMORA_FRONTEND_BOOKSHELFMANAGER_LMTRANSFERGUARD_H

/// Lets one transfer on the user-interface thread run at a time: refreshing
/// a source and downloading the list of sources process events while they
/// run, so a second one could otherwise start inside the first and pull its
/// install manager or tab away from under it.
class LmTransferGuard {
public:
    LmTransferGuard() : m_owner(!s_running) {
        if (m_owner)
            s_running = true;
    }
    ~LmTransferGuard() {
        if (m_owner)
            s_running = false;
    }
    LmTransferGuard(const LmTransferGuard&) = delete;
    LmTransferGuard& operator=(const LmTransferGuard&) = delete;

    /// False when another transfer runs; this one must not start.
    bool acquired() const { return m_owner; }
    static bool isRunning() { return s_running; }

private:
    bool m_owner;
    inline static bool s_running = false;
};

#endif
