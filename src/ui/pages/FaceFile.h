#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <string>

namespace quillmere {

// The bytes of the face a family of the lists is drawn in, for the pages
// that read its layout tables and outlines; key names the face (its file
// and number in it).
struct FaceFile
{
    QByteArray bytes; // may be a view into owner's bytes
    QByteArray owner; // keeps bytes alive where they are a view
    [[nodiscard]] std::shared_ptr<const void> holder() const
    {
        return std::make_shared<const std::pair<QByteArray, QByteArray>>(owner, bytes);
    }
    unsigned index = 0;
    std::string key;
    QString problem; // why there are no bytes
};
using FaceFileSource = std::function<FaceFile(const std::string &family, bool bold, bool italic)>;

} // namespace quillmere
