#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// The small file the write benchmarks start from: a new file with 200 customers
/// and 300 items written by the data tool, made once per run in a temporary folder,
/// and fresh copies of it.
class SmallFile {
public:
    static SmallFile &get();
    bool ok() const { return m_ok; }
    /// A fresh copy of the file under `name` (an older copy of that name is replaced);
    /// empty when it could not be made.
    QString copy(const QString &name) const;

    /// Runs the data tool to its end, its errors passed through; true when it succeeded.
    static bool runTool(const QStringList &args, QString *out = nullptr);

private:
    SmallFile();
    QString base() const;

    QTemporaryDir m_dir;
    bool m_ok = false;
};
