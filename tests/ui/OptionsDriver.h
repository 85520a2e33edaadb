#pragma once

// Drives the options dialog as a person does, and reads what it shows.

#include "ui/windows/OptionsWidgets.h"
#include "ui/mainwindow/TFormDrumo.h"
#include "ui/windows/TOptionsForm.h"
#include "views/SampleStyle.h"

#include "FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <optional>
#include <span>

namespace quillmere::test {

inline QString hex(std::uint32_t value)
{
    return QString::number(value, 16).rightJustified(6, QLatin1Char('0'));
}

// The dialog's displays in a line: colours as record values, the alignment
// button on (L, C or -), the four tab boxes (S Z C I) and the three
// switches (T tray, M maximise, H headers), "-" for a clear box.
inline QString describe(const TOptionsForm &form)
{
    const auto box = [&form](const char *name, char letter) {
        return QString(child<QCheckBox>(form, name)->isChecked() ? QLatin1Char(letter) : QLatin1Char('-'));
    };
    const QString align = child<QRadioButton>(form, "RadioButton4")->isChecked()   ? QStringLiteral("L")
                          : child<QRadioButton>(form, "RadioButton5")->isChecked() ? QStringLiteral("C")
                                                                                   : QStringLiteral("-");
    return QStringLiteral("text=%1 back=%2 align=%3 tabs=%4%5%6%7 misc=%8%9%10")
        .arg(hex(child<ColorShape>(form, "ShapeTextColor")->value()), hex(child<ColorShape>(form, "ShapeBkgColor")->value()),
             align)
        .arg(box("CheckBoxSel", 'S'), box("CheckBoxZoom", 'Z'), box("CheckBoxCharMap", 'C'), box("CheckBoxInfo", 'I'))
        .arg(box("CheckBoxTray", 'T'), box("CheckBoxMaximize", 'M'), box("CheckBoxColumnHeaders", 'H'));
}

// The example shows the background shape's colour with the text shape's
// colour on it.
inline void verifyExample(const TOptionsForm &form)
{
    const auto *text = child<ColorShape>(form, "ShapeTextColor");
    const auto *back = child<ColorShape>(form, "ShapeBkgColor");
    QCOMPARE(child<ColorShape>(form, "ShapeExample")->value(), back->value());
    QCOMPARE(child<QLabel>(form, "Label1")->palette().color(QPalette::WindowText), text->fill());
}

// The settings the dialog edits, in a line.
inline QString fields(const TConfigRecord &r)
{
    return QStringLiteral("TextColor=%1 BackColor=%2 TextAlign=%3 MinimizeToTray=%4 MaximizeAtStart=%5 "
                          "ColumnHeaders=%6 Tab1=%7 Tab2=%8 Tab3=%9 Tab4=%10")
        .arg(hex(r.TextColor()), hex(r.BackColor()))
        .arg(r.TextAlign())
        .arg(r.MinimizeToTray())
        .arg(r.MaximizeAtStart())
        .arg(r.ColumnHeaders())
        .arg(r.tabVisible(1))
        .arg(r.tabVisible(2))
        .arg(r.tabVisible(3))
        .arg(r.tabVisible(4));
}

// "Field=hex ..." set on a record.
inline TConfigRecord withFields(TConfigRecord r, const QString &changes)
{
    for (const QString &change : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString field = change.section(QLatin1Char('='), 0, 0);
        const std::uint32_t v = change.section(QLatin1Char('='), 1).toUInt(nullptr, 16);
        if (field == QLatin1String("TextColor"))
            r.setTextColor(v);
        else if (field == QLatin1String("BackColor"))
            r.setBackColor(v);
        else if (field == QLatin1String("TextAlign"))
            r.setTextAlign(std::uint8_t(v));
        else if (field == QLatin1String("MinimizeToTray"))
            r.setMinimizeToTray(v);
        else if (field == QLatin1String("MaximizeAtStart"))
            r.setMaximizeAtStart(v);
        else if (field == QLatin1String("ColumnHeaders"))
            r.setColumnHeaders(v);
        else if (field.startsWith(QLatin1String("Tab")))
            r.setTabVisible(field.mid(3).toInt(), v);
        else
            qFatal("unknown field %s", qPrintable(field));
    }
    return r;
}

inline QByteArray bytes(const TConfigRecord &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.bytes().data()), qsizetype(r.bytes().size()));
}

// A record as a file of another program could hold it: colours with a high
// byte, the right alignment no button offers, flags other than 0 and 1.
inline TConfigRecord oddRecord()
{
    QByteArray raw = defaultSettings();
    const auto put32 = [&raw](int offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            raw[offset + i] = char(v >> (8 * i));
    };
    put32(TConfigRecord::OffTextColor, 0xff112233);
    put32(TConfigRecord::OffBackColor, 0x7f445566);
    raw[TConfigRecord::OffTextAlign] = 1;
    raw[TConfigRecord::OffMinimizeToTray] = 5;
    raw[TConfigRecord::OffMaximizeAtStart] = 7;
    raw[TConfigRecord::OffTabZoomVisible] = 9;
    return *TConfigRecord::fromBytes(std::as_bytes(std::span(raw.constData(), std::size_t(raw.size()))));
}

inline const QString DefaultsShown = QStringLiteral("text=950c00 back=ffffff align=C tabs=-ZCI misc=-M-");
inline const QString OddShown = QStringLiteral("text=ff112233 back=7f445566 align=- tabs=-ZCI misc=TM-");

// The colour dialogs' stand-in: answers each request with the next answer
// ("cancel" or a record colour in hex) and notes what it was asked.
struct ColourAnswers
{
    QStringList answers;
    QStringList asked; // "dialog name:initial colour"

    TOptionsForm::ColourChooser chooser()
    {
        return [this](const QString &name, const QColor &initial) -> std::optional<QColor> {
            asked << name + QLatin1Char(':') + initial.name();
            const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
            if (answer == QLatin1String("cancel"))
                return std::nullopt;
            return SampleStyle::colour(answer.toUInt(nullptr, 16));
        };
    }
};

// A person's click on a control, on the page that holds it.
inline void clickOn(TOptionsForm &form, const char *name, Qt::MouseButton button = Qt::LeftButton)
{
    auto *widget = child<QWidget>(form, name);
    auto *pages = child<QTabWidget>(form, "TabPage");
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(widget))
            pages->setCurrentIndex(i);
    }
    // Check boxes take clicks on their box and caption only.
    const QPoint at = qobject_cast<QCheckBox *>(widget) ? QPoint(6, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, button, {}, at);
}

// One step in the dialog: "text:HEX" or "back:HEX" (or ":cancel") press a
// colour shape and answer its colour dialog; "swap"; "left" and "center"
// click an alignment picture; "tray", "max", "headers", "sel", "zoom",
// "charmap", "info" click a check box.
inline void step(TOptionsForm &form, ColourAnswers &colours, const QString &step)
{
    static const QMap<QString, const char *> controls{
        {QStringLiteral("swap"), "ButtonSwap"},      {QStringLiteral("left"), "Image4"},
        {QStringLiteral("center"), "Image5"},        {QStringLiteral("tray"), "CheckBoxTray"},
        {QStringLiteral("max"), "CheckBoxMaximize"}, {QStringLiteral("headers"), "CheckBoxColumnHeaders"},
        {QStringLiteral("sel"), "CheckBoxSel"},      {QStringLiteral("zoom"), "CheckBoxZoom"},
        {QStringLiteral("charmap"), "CheckBoxCharMap"}, {QStringLiteral("info"), "CheckBoxInfo"}};
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    if (what == QLatin1String("text") || what == QLatin1String("back")) {
        colours.answers << step.section(QLatin1Char(':'), 1);
        clickOn(form, what == QLatin1String("text") ? "ShapeTextColor" : "ShapeBkgColor");
    } else {
        QVERIFY2(controls.contains(step), qPrintable(step));
        clickOn(form, controls.value(step));
    }
}

// Closes the dialog as a person does: "ok", "cancel", "esc", "enter" or
// "closebox".
inline void closeBy(TOptionsForm &form, const QString &how)
{
    QWidget *focus = form.focusWidget() ? form.focusWidget() : &form;
    if (how == QLatin1String("ok"))
        clickOn(form, "ButtonOK");
    else if (how == QLatin1String("cancel"))
        clickOn(form, "ButtonCancel");
    else if (how == QLatin1String("esc"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (how == QLatin1String("closebox"))
        form.close();
    else
        QFAIL(qPrintable(how));
}

// Runs inside the dialog's modal showing, opened by its command. A dialog
// left open (a failed check) is closed so that the test goes on.
inline void withOptions(World &w, const std::function<void(TOptionsForm &)> &inside)
{
    bool ran = false;
    QMetaObject::invokeMethod(
        w.form.get(),
        [&] {
            auto *form = w.form->findChild<TOptionsForm *>();
            const auto leaveClosed = qScopeGuard([form] {
                if (form && form->isVisible())
                    form->close();
            });
            QVERIFY(form);
            QCOMPARE(QApplication::activeModalWidget(), form);
            ran = true;
            inside(*form);
        },
        Qt::QueuedConnection);
    w.form->actions().OptionsDialog->trigger();
    // Had no dialog opened, the check would still be waiting.
    QCoreApplication::sendPostedEvents(w.form.get(), QEvent::MetaCall);
    QVERIFY(ran);
}

} // namespace quillmere::test
