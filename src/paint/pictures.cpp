#include "paint/pictures.h"

// The pictures live in this static library; they must be registered by hand.
static void registerPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(paint);
        return true;
    }();
    Q_UNUSED(done);
}

QImage Pictures::image(const QString &name)
{
    registerPictures();
    return QImage(QStringLiteral(":/pictures/%1.png").arg(name));
}
