/*
 * Fills in the printer's font set; the invoice title, 14 + 4 = 18, needs the sizes set first.
 */
#include "core/printing/documentfonts.h"

DocumentFonts DocumentFonts::forPrinter()
{
    DocumentFonts f;
    f.body = QStringLiteral("times new roman");
    f.sizes = {8, 9, 10, 12, 14};
    f.companySize = 16;
    f.titleSize = 16;
    f.invoiceTitleSize = f.size(5) + 4;
    f.footerSize = 7;
    return f;
}
