#pragma once

#include <QApplication>

/// The normal pointer over a box that waits for the user, even during busy work;
/// the busy pointer comes back when the scope ends.
class NormalPointer {
public:
    NormalPointer() : m_busy(QApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool m_busy;
};
