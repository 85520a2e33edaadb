/*
 * Checks carrying a selected list between machines as a text file. Export is compared with the
 * exact bytes expected, and import with the names to be added and the message shown to the user.
 * Import reports through its result: either names and counts, or an error that refuses the whole
 * file and leaves nothing to add. The last test joins both directions by importing an exported
 * list into an empty list and into the list it came from.
 */
#include "fontlist/SelectedListTransfer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QTest>

#include <algorithm>

using quillmere::SelectedList;
namespace Transfer = quillmere::SelectedListTransfer;

class TestSelectedListTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportGivesTheLinesOfTheDataFile_data();
    void exportGivesTheLinesOfTheDataFile();
    void import_data();
    void import();
    void exportedListImportsWhole();
};

namespace {

SelectedList listOf(const QByteArray &file)
{
    return SelectedList::parse(std::string_view(file.constData(), std::size_t(file.size())));
}

// Converts to the type of the "added" column, so that QCOMPARE gets the same type on both sides.
QByteArrayList toBytes(const std::vector<std::string> &names)
{
    QByteArrayList out;
    for (const std::string &name : names)
        out << QByteArray::fromStdString(name);
    return out;
}

} // namespace

void TestSelectedListTransfer::exportGivesTheLinesOfTheDataFile_data()
{
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<QByteArray>("exported");

    QTest::newRow("empty list, empty file") << QByteArray() << QByteArray();
    // The blanks around the last name must survive export, although import trims them.
    const QByteArray utf8("Quill Sans\r\n\xe6\x98\x8e\xe6\x9c\x9d\r\n \xc3\x89lan \r\n");
    QTest::newRow("UTF-8 names: the very bytes") << utf8 << utf8;
    QTest::newRow("LF read, CR LF written as the data file is") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n");
    // The bytes E9, 93 and 94 are an accented e and two curly quotes in Windows-1252. They come
    // out as two and three byte UTF-8 sequences, while the plain ASCII entry stays unchanged.
    QTest::newRow("Windows-1252 entry becomes UTF-8")
        << QByteArray("Caf\xe9 \x93Sans\x94\r\nOK\r\n") << QByteArray("Caf\xc3\xa9 \xe2\x80\x9cSans\xe2\x80\x9d\r\nOK\r\n");
}

void TestSelectedListTransfer::exportGivesTheLinesOfTheDataFile()
{
    QFETCH(QByteArray, selected);
    QFETCH(QByteArray, exported);
    const SelectedList list = listOf(selected);
    QCOMPARE(QByteArray::fromStdString(Transfer::exportText(list)), exported);
    // Rows whose bytes change on export are left out: serialise keeps a Windows-1252 entry as it
    // is, so it would differ from the exported text there.
    if (selected == exported) // a list of UTF-8 names: the data file's own bytes
        QCOMPARE(QByteArray::fromStdString(list.serialise()), exported);
}

void TestSelectedListTransfer::import_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("selected"); // the list before, as Selected.cfg
    QTest::addColumn<QByteArrayList>("added");
    QTest::addColumn<QByteArray>("message");

    // Installed here: every name but those beginning with "Gone".
    const QByteArray list("Quill Sans\r\nAlpha Serif\r\n");
    // Four names are new and two are in the list. The two beginning with "Gone" are added all the
    // same: not being installed is only reported, so they count in both the 4 and the last 2.
    QTest::newRow("counts, in file order")
        << QByteArray("Beta Mono\nQuill Sans\nGone Script\nZeta\nAlpha Serif\nGone Too\n") << list
        << QByteArrayList{"Beta Mono", "Gone Script", "Zeta", "Gone Too"}
        << QByteArray("4 added, 2 already in the list, 2 not installed here");
    // A lone CR ends a line here, whereas SelectedList::parse keeps it inside the name. The part
    // about names not installed is left out of the message when there are none.
    QTest::newRow("CR LF, CR and LF line ends, no last end")
        << QByteArray("A\r\nB\rC\nD") << QByteArray() << QByteArrayList{"A", "B", "C", "D"} << QByteArray("4 added, 0 already in the list");
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFQuill Sans\r\nNew\r\n") << list
                                             << QByteArrayList{"New"} << QByteArray("1 added, 1 already in the list");
    // The first X and the x are new, as case matters. The second and third X count as already in
    // the list because the first was just added, which gives 2 and 2.
    QTest::newRow("repeats in the file count once") << QByteArray("X\nX\nx\nX\n") << QByteArray()
                                                    << QByteArrayList{"X", "x"} << QByteArray("2 added, 2 already in the list");
    // Names are trimmed before the lookup, so "Quill Sans " matches the list. Lines left empty by
    // trimming appear in no count.
    QTest::newRow("blanks around a name and blank lines")
        << QByteArray("  Beta Mono  \n\n   \nQuill Sans \n") << list << QByteArrayList{"Beta Mono"}
        << QByteArray("1 added, 1 already in the list");
    QTest::newRow("non-Latin names") << QByteArray("\xe6\x98\x8e\xe6\x9c\x9d\n\xd8\xa3\xd9\x85\xd9\x8a\xd8\xb1\xd9\x8a\n")
                                     << QByteArray()
                                     << QByteArrayList{"\xe6\x98\x8e\xe6\x9c\x9d", "\xd8\xa3\xd9\x85\xd9\x8a\xd8\xb1\xd9\x8a"}
                                     << QByteArray("2 added, 0 already in the list");
    QTest::newRow("byte 26 ends the text") << QByteArray("A\nB\x1a" "C\n") << QByteArray() << QByteArrayList{"A", "B"}
                                           << QByteArray("2 added, 0 already in the list");
    // The tab, the bell, the escape and U+0085 (bytes C2 85, valid UTF-8) each cost one name,
    // which makes 4. The good names before and after them are still added.
    QTest::newRow("control characters refuse their name alone")
        << QByteArray("Good\nBad\tTab\nBell\x07\nEsc\x1b[31m\nC1 \xc2\x85 next\nFine\n") << QByteArray()
        << QByteArrayList{"Good", "Fine"} << QByteArray("2 added, 0 already in the list, 4 names refused (control characters)");
    // E2 80 AE is U+202E, which reverses the display order of the text after it. It is counted
    // with the control characters. The literal is split because f is a hex digit.
    QTest::newRow("a reordering mark refuses its name")
        << QByteArray("Evil\xe2\x80\xae" "fdp.exe\nOK\n") << QByteArray() << QByteArrayList{"OK"}
        << QByteArray("1 added, 0 already in the list, 1 name refused (control characters)");
    // Dropping byte 1 would give "Quill Sans", which is in the list. The name must be judged as it
    // came, so it counts as refused and not as already present.
    QTest::newRow("the name that matches the list after stripping is still refused")
        << QByteArray("Quill\x01 Sans\n") << list << QByteArrayList{}
        << QByteArray("0 added, 0 already in the list, 1 name refused (control characters)");

    // Refused whole: nothing is added, whatever came before the fault.
    QTest::newRow("binary") << (QByteArray("Good\n") + QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10)) << list
                            << QByteArrayList{} << QByteArray("The file holds binary data: it is no list of family names.");
    // The explicit length keeps the zero bytes in the array. They occur in the binary row too, but
    // text opening with this byte order mark gets a message that tells the user what to do.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "A\0B\0", 6) << QByteArray() << QByteArrayList{}
                            << QByteArray("The file is UTF-16 text: save it as UTF-8 and import it again.");
    QTest::newRow("invalid UTF-8 on line 2") << QByteArray("Good\nCaf\xe9\nMore\n") << QByteArray() << QByteArrayList{}
                                             << QByteArray("Line 2 is not UTF-8 text: save the file as UTF-8 and import it again.");
    // C0 AF would spell a slash in two bytes. UTF-8 allows only the shortest form, so this is
    // invalid.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf\n") << QByteArray() << QByteArrayList{}
                                   << QByteArray("Line 1 is not UTF-8 text: save the file as UTF-8 and import it again.");
    // E6 opens a three-byte sequence, but only one more byte comes before the LF. The line end
    // must not be taken as part of the character.
    QTest::newRow("sequence cut by the line end") << QByteArray("A\xe6\x98\nB\n") << QByteArray() << QByteArrayList{}
                                                  << QByteArray("Line 1 is not UTF-8 text: save the file as UTF-8 and import it again.");
    // The file as a whole stays well below the 4 MB cap, so it is the limit on the line that must
    // refuse it.
    QTest::newRow("a line of 1 MB") << (QByteArray("Good\n") + QByteArray(1024 * 1024, 'x') + "\nMore\n")
                                    << QByteArray() << QByteArrayList{}
                                    << QByteArray("Line 2 is longer than 1024 bytes: the file is no list of family names.");
    // The limit is inclusive: 1024 bytes pass, even without a line end.
    QTest::newRow("a name of the longest length") << QByteArray(1024, 'n') << QByteArray()
                                                  << QByteArrayList{QByteArray(1024, 'n')}
                                                  << QByteArray("1 added, 0 already in the list");
    // One byte over the cap, and all of it blank lines: if the size were not checked first, the
    // message would say that the file holds no names.
    QTest::newRow("a file over the size cap")
        << QByteArray(int(Transfer::MaxFileBytes) + 1, '\n') << QByteArray() << QByteArrayList{}
        << QByteArray("The file is larger than 4 MB: it is no list of family names.");
    QTest::newRow("empty file") << QByteArray() << list << QByteArrayList{} << QByteArray("The file holds no family names.");
    QTest::newRow("only blank lines and a BOM") << QByteArray("\xEF\xBB\xBF\r\n  \r\n") << list << QByteArrayList{}
                                                << QByteArray("The file holds no family names.");
}

void TestSelectedListTransfer::import()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, selected);
    QFETCH(QByteArrayList, added);
    QFETCH(QByteArray, message);
    const SelectedList list = listOf(selected);
    const Transfer::ImportResult result = Transfer::importNames(
        std::string_view(file.constData(), std::size_t(file.size())), list,
        [](std::string_view name) { return !name.starts_with("Gone"); });
    QCOMPARE(toBytes(result.added), added);
    QCOMPARE(QByteArray::fromStdString(result.message()), message);
    // Refusals begin with "The file" or "Line" and counts with a digit, so the expected message
    // also tells whether an error is due. A refusal worded differently needs this condition
    // extended.
    QCOMPARE(result.error.empty(), !message.startsWith("The file") && !message.startsWith("Line"));
    if (!result.error.empty())
        QVERIFY(result.added.empty());
}

void TestSelectedListTransfer::exportedListImportsWhole()
{
    // Carried to an empty list on another machine, the list comes back in
    // its order; carried back home, nothing is added twice.
    const SelectedList home = listOf("Quill Sans\r\nZeta Display Light\r\n\xe6\x98\x8e\xe6\x9c\x9d\r\nAlpha Serif\r\n");
    const std::string file = Transfer::exportText(home);
    const auto installed = [](std::string_view) { return true; };
    const Transfer::ImportResult there = Transfer::importNames(file, SelectedList(), installed);
    // Compares order as well as content, since both sides are vectors.
    QCOMPARE(there.added, home.entries());
    QCOMPARE(there.message(), std::string("4 added, 0 already in the list"));
    // Each of the four names is found in the list this time, so nothing is left to add.
    const Transfer::ImportResult back = Transfer::importNames(file, home, installed);
    QVERIFY(back.added.empty());
    QCOMPARE(back.alreadyInList, 4);
}

QTEST_APPLESS_MAIN(TestSelectedListTransfer)
#include "tst_selectedlisttransfer.moc"
