#pragma once

#include "core/data/database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A fresh data file in its own temporary folder, written by the same code as
/// `tallyman-data create`.
class TestDataFile {
public:
    explicit TestDataFile(const QString &name = QStringLiteral("tlydata.mdb"));

    QString folder() const { return m_dir.path() + u'/'; }
    QString path() const { return folder() + m_name; }
    QString name() const { return m_name; }

    std::unique_ptr<Database> open(Database::Mode mode = Database::Mode::Shared) const;
    /// Runs statements on the file directly (fixture set-up only).
    void exec(const QString &sql, const QVariantList &values = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_name;
};
