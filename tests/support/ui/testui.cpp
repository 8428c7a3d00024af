/*
 * Attaches in the constructor's body because `file` is constructed after the base class.
 */
#include "support/ui/testui.h"

TestUi::TestUi(const QString &fileName) : file(fileName)
{
    attach(file.open(), file.folder(), file.name());
}
