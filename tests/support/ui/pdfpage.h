#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

/// The first page of a PDF file as a reader sees it: its words with their boxes
/// (poppler's pdftotext -bbox) and its picture (pdftoppm), for checking where
/// things are printed. Positions are in points from the paper's top left.
class PdfPage {
public:
    struct Word {
        QString text;
        QRectF box;
    };

    /// Empty (size 0) when the file cannot be read.
    static PdfPage read(const QString &pdf, int dotsPerInch = 150);

    QSizeF size;
    QList<Word> words;
    QImage picture;  ///< grey levels, `dotsPerInch` dots per inch
    int dotsPerInch = 0;

    /// The words whose box lies inside `area`.
    QList<Word> wordsIn(const QRectF &area) const;
    /// The first word with this text, or null.
    const Word *word(const QString &text) const;
    /// x (points) of the dark vertical lines at least `minLength` points long, left to right.
    QList<double> verticalLines(double minLength) const;
    /// True when something is drawn within `edge` points of the paper's edge.
    bool inkWithin(double edge) const;
};
