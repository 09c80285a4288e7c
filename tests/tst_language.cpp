// SPDX-License-Identifier: MIT
// Qt's own texts in the operator's language: the real message boxes and the real Load dialog,
// with the translations loaded as the program loads them at start. ctest runs it once with
// LANG=sk_SK.UTF-8 and once with LANG=C; ZBORNIK_EXPECT_LANGUAGE says which this run is.

#include "Dialogs.h"
#include "QtTranslations.h"

#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace zbornik;

namespace {

// The buttons and labels as Debian's Qt translations name them, accelerator marks left out.
struct Texts
{
    QString yes, no, ok, open, cancel, lookIn;
};

Texts expectedTexts(const QByteArray &language)
{
    if (language == "sk")
        return {QStringLiteral("\u00C1no"),
                QStringLiteral("Nie"),
                QStringLiteral("OK"),
                QStringLiteral("Otvori\u0165"),
                QStringLiteral("Zru\u0161i\u0165"),
                QStringLiteral("H\u013Eada\u0165 v:")};
    return {QStringLiteral("Yes"),  QStringLiteral("No"),     QStringLiteral("OK"),
            QStringLiteral("Open"), QStringLiteral("Cancel"), QStringLiteral("Look in:")};
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Runs `look` on the modal box once it is up, then closes it: the test never waits for a person.
void whenModal(std::function<void(QWidget *)> look)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        look(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    timer->start();
}

QStringList buttonTexts(QWidget *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->findChild<QDialogButtonBox *>()->buttons())
        texts << plain(button->text());
    return texts;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void askHasYesAndNo();
    void messageHasOk();
    void loadDialog();

private:
    QByteArray language_;
    Texts texts_;
};

void TestLanguage::initTestCase()
{
    language_ = qgetenv("ZBORNIK_EXPECT_LANGUAGE");
    QVERIFY2(language_ == "sk" || language_ == "en", "ZBORNIK_EXPECT_LANGUAGE is sk or en");
    texts_ = expectedTexts(language_);
    // The locale comes from LANG alone: no generated system locale is needed for it.
    QCOMPARE(QLocale::system().name(), language_ == "sk" ? QStringLiteral("sk_SK") : QStringLiteral("C"));
    // English needs no translation: Qt's texts are English.
    QCOMPARE(installQtTranslations(*qApp), language_ == "sk");
}

void TestLanguage::askHasYesAndNo()
{
    QStringList seen;
    whenModal([&](QWidget *box) { seen = buttonTexts(box); });
    QVERIFY(!Dialogs::instance().ask(nullptr, QStringLiteral("Obnovit ich?")));
    seen.sort();
    QStringList expected = {texts_.yes, texts_.no};
    expected.sort();
    QCOMPARE(seen, expected);
}

void TestLanguage::messageHasOk()
{
    QStringList seen;
    whenModal([&](QWidget *box) { seen = buttonTexts(box); });
    Dialogs::instance().showMessage(nullptr, QStringLiteral("Uz to je hotove."));
    QCOMPARE(seen, QStringList{texts_.ok});
}

void TestLanguage::loadDialog()
{
    QStringList buttons, labels;
    whenModal([&](QWidget *dialog) {
        QVERIFY(qobject_cast<QFileDialog *>(dialog));
        buttons = buttonTexts(dialog);
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            labels << plain(label->text());
    });
    QCOMPARE(Dialogs::instance().chooseTextFile(nullptr), QString());
    buttons.sort();
    QStringList expected = {texts_.open, texts_.cancel};
    expected.sort();
    QCOMPARE(buttons, expected);
    QVERIFY2(labels.contains(texts_.lookIn), qPrintable(labels.join(QLatin1String(", "))));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
