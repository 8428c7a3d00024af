#pragma once

#include <QString>
#include <optional>

/// The one sheet of paper every document is laid out for when no printer says
/// otherwise: Letter where the user's locale takes it as the norm, A4 elsewhere.
/// Every page keeps at least MinMarginMm from each edge of the paper.
class Paper {
public:
    enum class Size { A4, Letter };

    static constexpr double MinMarginMm = 10.0;

    /// The paper of a locale named as the environment names it ("en_US.UTF-8",
    /// "fr_CA", "de_DE@euro", "C"); A4 for a name that is not a locale.
    static Size forLocale(const QString &localeName);
    /// The paper of the user's locale: LC_ALL, else LC_PAPER, else LANG, else the
    /// system's locale.
    static Size forUser();
    /// "a4" or "letter", in any case; nothing for any other text.
    static std::optional<Size> parse(const QString &text);
    /// "a4" or "letter".
    static QString name(Size size);
};
