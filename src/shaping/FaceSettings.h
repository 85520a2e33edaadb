#pragma once

// What a person chose for one face: axis values, features turned on or off,
// a script and a language system. Only what differs from the face's own
// defaults is kept, so "nothing chosen" is an empty record.

#include <map>
#include <string>

namespace quillmere {

struct FaceSettings
{
    std::map<std::string, double> variations; // axis tag: value, other than the axis's default
    std::map<std::string, bool> features;      // feature tag: on or off, other than its default
    std::string script;   // OpenType script tag ("arab"); empty: the text's own
    std::string language; // OpenType language system tag ("TRK "); empty: the script's default

    [[nodiscard]] bool isDefault() const
    {
        return variations.empty() && features.empty() && script.empty() && language.empty();
    }
    // Sets an axis; its default value removes it.
    void setAxis(const std::string &tag, double value, double defaultValue);
    // Sets a feature; its default state removes it.
    void setFeature(const std::string &tag, bool on, bool onByDefault);

    bool operator==(const FaceSettings &) const = default;
};

// Each face's settings while the program runs, by a key naming the face
// (its file and number); nothing of it is stored.
class FaceSettingsBook
{
public:
    [[nodiscard]] const FaceSettings &of(const std::string &face) const
    {
        static const FaceSettings none;
        const auto it = m_faces.find(face);
        return it == m_faces.end() ? none : it->second;
    }
    void set(const std::string &face, const FaceSettings &settings)
    {
        if (settings.isDefault())
            m_faces.erase(face);
        else
            m_faces[face] = settings;
    }

private:
    std::map<std::string, FaceSettings> m_faces;
};

// The settings as CSS declarations, one per line, only those that differ
// from the defaults: font-feature-settings: "ss01" 1, "liga" 0; and
// font-variation-settings: "wght" 650, "wdth" 87.5; Empty when nothing does.
[[nodiscard]] std::string cssFor(const FaceSettings &settings);

// A number as CSS and hb-shape write it: no exponent, no trailing zeros,
// at most three decimals ("650", "87.5", "-12.25").
[[nodiscard]] std::string plainNumber(double value);

} // namespace quillmere
