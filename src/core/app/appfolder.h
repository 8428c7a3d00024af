#pragma once

#include <QString>

/// Where the program keeps its data files and help.
class AppFolder {
public:
    /// The folder of the program file, ending in "/"; the environment variable
    /// TALLYMAN_FOLDER names another folder when set.
    static QString programFolder();
    /// The help file in a program folder.
    static QString helpFile(const QString &programFolder) { return programFolder + QStringLiteral("Tlyhelp.html"); }
    /// The data file the dialog offers at every start.
    static QString defaultDataFile() { return QStringLiteral("tlydata.mdb"); }
    /// Appends "/" when the folder does not end with one.
    static QString withSlash(const QString &folder);
};
