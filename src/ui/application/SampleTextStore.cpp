/*
 * Holds the sample text in two forms, as typed and as drawn, and keeps both in step with the side
 * file. load() feeds the file's text through setTyped(), the same path typing takes. fileToSave()
 * compares the current text with the last saved one, and saved() moves that mark. It does no file
 * access itself: the caller reads, writes, and calls saved() once a write succeeded.
 */
#include "ui/application/SampleTextStore.h"

#include "platform/files/AtomicFile.h"
#include "settings/SampleTextSetting.h"
#include "base/SampleText.h"

namespace quillmere {

namespace {

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

SampleTextStore::SampleTextStore(QObject *parent)
    : QObject(parent)
    , m_sample(defaultSample())
{
}

QString SampleTextStore::defaultSample()
{
    return QString::fromUtf8(SampleText.data(), qsizetype(SampleText.size()));
}

void SampleTextStore::setTyped(const QString &text)
{
    // Compared after cleaning, so an edit that cleans to the same text emits nothing.
    const QString typed = QString::fromStdString(SampleTextSetting::clean(text.toStdString()));
    if (typed == m_typed)
        return;
    m_typed = typed;
    Q_EMIT typedChanged(m_typed);
    const QByteArray utf8 = m_typed.toUtf8();
    // Typing blanks into an empty field changes typed() but leaves the sample at the default, so
    // sampleChanged stays silent.
    const QString sample = SampleTextSetting::isBlank(view(utf8)) ? defaultSample() : m_typed;
    if (sample != m_sample) {
        m_sample = sample;
        Q_EMIT sampleChanged(m_sample);
    }
}

QString SampleTextStore::load(const AtomicFile::ReadResult &file)
{
    QString damage;
    if (file.status == AtomicFile::ReadStatus::Missing)
        return damage;
    if (file.status == AtomicFile::ReadStatus::Error) {
        damage = file.reason;
    } else if (file.truncated) {
        damage = QStringLiteral("The file is larger than %1 KB.").arg(SampleTextSetting::MaxFileBytes / 1024);
    } else {
        const SampleTextSetting::Parsed parsed = SampleTextSetting::parse(view(file.data));
        damage = QString::fromStdString(parsed.error);
        if (damage.isEmpty()) {
            m_file = file.data;
            setTyped(QString::fromStdString(parsed.text));
            // Taken from m_typed, not parsed.text: if cleaning altered the text, that alone
            // doesn't count as a change to save.
            m_savedText = m_typed;
        }
    }
    m_damaged = !damage.isEmpty();
    return damage;
}

std::optional<QByteArray> SampleTextStore::fileToSave() const
{
    if (m_typed == m_savedText)
        return std::nullopt;
    return QByteArray::fromStdString(
        SampleTextSetting::write(m_damaged ? std::string_view() : view(m_file), m_typed.toStdString()));
}

void SampleTextStore::saved(const QByteArray &file)
{
    m_file = file;
    m_savedText = m_typed;
    m_damaged = false;
}

} // namespace quillmere
