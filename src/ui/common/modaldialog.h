#pragma once

#include <QPointer>
#include <utility>

/// A modal dialog made on the heap and deleted when the holder goes out of scope.
/// The dialog's parent may be deleted while its exec() runs (the window behind it
/// closed through the accessibility interface); the parent then deletes the
/// dialog once, and the holder sees it gone instead of freeing it a second time.
/// Every modal dialog a window opens is held this way, never on the stack.
template <typename Dialog>
class ModalDialog {
public:
    template <typename... Args>
    explicit ModalDialog(Args &&...args) : m_dialog(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~ModalDialog() { delete m_dialog.data(); }
    ModalDialog(const ModalDialog &) = delete;
    ModalDialog &operator=(const ModalDialog &) = delete;

    /// False once the dialog was deleted with its parent.
    explicit operator bool() const { return !m_dialog.isNull(); }
    Dialog *get() const { return m_dialog.data(); }
    Dialog *operator->() const { return m_dialog.data(); }
    Dialog &operator*() const { return *m_dialog; }

private:
    QPointer<Dialog> m_dialog;
};
