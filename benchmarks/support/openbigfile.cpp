#include "support/openbigfile.h"

#include "support/bigfile.h"

#include <QFileInfo>

OpenBigFile::OpenBigFile(const QString &path) : path(path)
{
    if (path.isEmpty())
        return;
    if (std::unique_ptr<Database> db = BigFile::open(path))
        attach(std::move(db), QFileInfo(path).absolutePath() + u'/', QFileInfo(path).fileName());
}

OpenBigFile &OpenBigFile::sized(int size)
{
    // Each made on first use, so that it closes before the SQL driver's own statics go.
    switch (size) {
    case 0: {
        static OpenBigFile f(BigFile::demo(BigFile::Sizes[0]));
        return f;
    }
    case 1: {
        static OpenBigFile f(BigFile::demo(BigFile::Sizes[1]));
        return f;
    }
    case 2: {
        static OpenBigFile f(BigFile::demo(BigFile::Sizes[2]));
        return f;
    }
    default: {
        static OpenBigFile f(BigFile::stress());
        return f;
    }
    }
}
