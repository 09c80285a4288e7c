// SPDX-License-Identifier: MIT
// Qt's own texts (Yes, No, OK, Cancel, the file dialog) in the operator's language, from the
// translations the system has for Qt. The program's own texts are Slovak whatever the locale.
#pragma once

class QCoreApplication;

namespace zbornik {

// Loads Qt's translation for the system locale, when there is one; true when it did.
bool installQtTranslations(QCoreApplication &application);

} // namespace zbornik
