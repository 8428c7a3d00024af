#pragma once

#include <QString>
#include <QStringList>

/// Where the program keeps its data files and server profiles, and reads its help.
class AppFolder {
public:
    /// The folder of the program file, ending in "/".
    static QString programFolder();
    /// The folder of the user's data files, ending in "/": the one the environment
    /// variable TALLYMAN_FOLDER names, else `chosen` when not empty (a folder the
    /// user chose to keep using), else the user's data folder (~/.local/share/Tallyman).
    static QString dataFolder(const QString &chosen = QString());
    /// True when TALLYMAN_FOLDER names the data folder.
    static bool folderFromEnvironment();
    /// The help file of a program folder: beside the program in a build, in
    /// share/tallyman beside bin/ in an installed copy.
    static QString helpFile(const QString &programFolder);
    /// The data file the dialog offers at every start.
    static QString defaultDataFile() { return QStringLiteral("tlydata.mdb"); }
    /// The data files (*.mdb, any case) of a folder, by name.
    static QStringList dataFiles(const QString &folder);
    /// The data sources of a folder by file name: its data files and its server
    /// profiles (*.tlyserver, any case), in one list sorted by name.
    static QStringList dataSources(const QString &folder);
    /// Appends "/" when the folder does not end with one.
    static QString withSlash(const QString &folder);
};
