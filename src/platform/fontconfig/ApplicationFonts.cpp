#include "platform/fontconfig/ApplicationFonts.h"

#include <QFontDatabase>

#include <set>

namespace quillmere::ApplicationFonts {

namespace {

std::set<int> &inUse()
{
    static std::set<int> ids;
    return ids;
}

int kept(int id)
{
    if (id >= 0)
        inUse().insert(id);
    return id;
}

} // namespace

int addFromData(const QByteArray &data)
{
    return kept(QFontDatabase::addApplicationFontFromData(data));
}

int addFile(const QString &path)
{
    return kept(QFontDatabase::addApplicationFont(path));
}

void remove(int id)
{
    if (inUse().erase(id))
        QFontDatabase::removeApplicationFont(id);
}

bool refresh()
{
    // Bytes that are no font leave an empty place in Qt's list, the first
    // one free; removing a free place is a change of the list, and no file
    // is read. The first place not in use is such a place.
    QFontDatabase::addApplicationFontFromData(QByteArray());
    int free = 0;
    for (const int id : inUse()) {
        if (id != free)
            break;
        ++free;
    }
    return QFontDatabase::removeApplicationFont(free);
}

} // namespace quillmere::ApplicationFonts
