// SPDX-License-Identifier: MIT
// The module Ctrl+P loads: Qt's print preview of the listing, on an A4 printer.

#include "PrintPreview.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrintPreviewDialog>

extern "C" Q_DECL_EXPORT void zbornikPreviewPrint(QWidget *parent, const zbornik::PagePainter &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ListingPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *device) { paint(device); });
    dialog.exec();
}
