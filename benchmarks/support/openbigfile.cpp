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
