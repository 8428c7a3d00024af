#include "core/printing/documentfonts.h"

DocumentFonts DocumentFonts::forPrinter()
{
    DocumentFonts f;
    f.printer = true;
    f.body = QStringLiteral("times new roman");
    f.sizes = {8, 9, 10, 12, 14};
    f.companySize = 16;
    f.titleSize = 16;
    f.invoiceTitleSize = f.size(5) + 4;
    f.footerSize = 7;
    return f;
}

DocumentFonts DocumentFonts::forPreview()
{
    DocumentFonts f;
    f.printer = false;
    f.body = QStringLiteral("small fonts");
    f.sizes = {3, 4, 5, 6, 7};
    f.companySize = 8;
    f.titleSize = 8;
    f.invoiceTitleSize = 7;
    f.footerSize = 3;
    return f;
}
