#pragma once

#include "core/data/database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A fresh data source in its own temporary folder, written by the same code as
/// `tallyman-data create`: a data file, or, when the tests run against a server
/// (TALLYMAN_TEST_ENGINE=server), a database of its own on that server named by a
/// profile in the folder.
class TestDataFile {
public:
    /// Empty: the schema alone; Demo: the demonstration business, made by the data tool.
    enum class Made { Empty, Demo };
    explicit TestDataFile(const QString &name = QStringLiteral("tlydata.mdb"), Made made = Made::Empty);
    ~TestDataFile();
    TestDataFile(const TestDataFile &) = delete;
    TestDataFile &operator=(const TestDataFile &) = delete;

    QString folder() const { return m_dir.path() + u'/'; }
    /// The data file, or on a server the profile naming its database.
    QString path() const { return folder() + name(); }
    QString name() const { return m_profileName.isEmpty() ? m_name : m_profileName; }
    bool onServer() const { return !m_database.isEmpty(); }
    /// True when the tests run against a server rather than data files.
    static bool serverEngine();

    std::unique_ptr<Database> open(Database::Mode mode = Database::Mode::Shared) const;
    /// Runs statements on the data directly (fixture set-up only).
    void exec(const QString &sql, const QVariantList &values = {}) const;

private:
    bool makeServerDatabase();

    QTemporaryDir m_dir;
    QString m_name;
    QString m_profileName;
    QString m_database;
};

/// Skips a test about what only a data file has (side files, journals, pages, links,
/// modes) when the tests run against a server.
#define TALLYMAN_FILE_ONLY()          \
    if (TestDataFile::serverEngine()) \
    GTEST_SKIP() << "a data file's own behaviour"
