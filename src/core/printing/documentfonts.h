#pragma once

#include <QString>
#include <array>

/// The fonts of the quote documents, the same on paper, in a PDF file and in the
/// preview (which shows the page as printed): five sizes of the body font and
/// the few fixed faces.
struct DocumentFonts {
    QString body;
    std::array<int, 5> sizes{};  ///< sizes 1 (smallest) to 5
    int companySize = 16;        ///< company name on the quotation, "MS Sans Serif" bold
    int titleSize = 16;          ///< quotation title, "times new roman" bold
    int invoiceTitleSize = 18;   ///< invoice title, body font bold
    int footerSize = 7;          ///< footer text, "small fonts"

    /// Size n (1..5) of the body font.
    int size(int n) const { return sizes[size_t(n - 1)]; }

    static DocumentFonts forPrinter();

    static QString companyFace() { return QStringLiteral("MS Sans Serif"); }
    static QString titleFace() { return QStringLiteral("times new roman"); }
    static QString footerFace() { return QStringLiteral("small fonts"); }
};
