// SPDX-License-Identifier: MIT
// Qt's print preview lives in a module of its own, loaded by the first Ctrl+P: linked into the
// program, Qt's print support would be loaded and bound at every start (0.7 ms of each, and of
// every --version) for a box most runs never open.
#pragma once

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace zbornik {

// Draws the pages on the device it is given: the preview's printer, or a PDF in the tests.
using PagePainter = std::function<void(QPagedPaintDevice *)>;

// The module's one function: the preview of what `paint` draws, returning when it is closed.
using PreviewPrint = void (*)(QWidget *parent, const PagePainter &paint);
constexpr char kPreviewPrintSymbol[] = "zbornikPreviewPrint";

// The module's file name without its suffix, as QLibrary takes it.
constexpr char kPrintModule[] = "zbornik-print";

} // namespace zbornik
