#pragma once

#include <QImage>
#include <QString>

/// The program's pictures (the logo), kept in this library's resources.
class Pictures {
public:
    /// The named picture; a null image when there is none.
    static QImage image(const QString &name);
};
