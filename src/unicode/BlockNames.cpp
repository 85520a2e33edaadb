// Written by tools/unicode_block_names.py from Unicode's Blocks-15.0.0.txt, kept to
// the first code point and the name of each block; do not edit.
// Copyright (c) 1991-2022 Unicode, Inc. Unicode data files under the Unicode
// license (Unicode-DFS-2016), given in packaging/copyright.
#include "unicode/BlockNames.h"

#include <algorithm>
#include <iterator>

namespace quillmere {

namespace {

struct BlockName
{
    char32_t first;
    const char *name;
};

constexpr BlockName Names[] = {
    {0x0000, "Basic Latin"}, // to U+007F
    {0x0080, "Latin-1 Supplement"}, // to U+00FF
    {0x0100, "Latin Extended-A"}, // to U+017F
    {0x0180, "Latin Extended-B"}, // to U+024F
    {0x0250, "IPA Extensions"}, // to U+02AF
    {0x02B0, "Spacing Modifier Letters"}, // to U+02FF
    {0x0300, "Combining Diacritical Marks"}, // to U+036F
    {0x0370, "Greek and Coptic"}, // to U+03FF
    {0x0400, "Cyrillic"}, // to U+04FF
    {0x0500, "Cyrillic Supplement"}, // to U+052F
    {0x0530, "Armenian"}, // to U+058F
    {0x0590, "Hebrew"}, // to U+05FF
    {0x0600, "Arabic"}, // to U+06FF
    {0x0700, "Syriac"}, // to U+074F
    {0x0750, "Arabic Supplement"}, // to U+077F
    {0x0780, "Thaana"}, // to U+07BF
    {0x07C0, "NKo"}, // to U+07FF
    {0x0800, "Samaritan"}, // to U+083F
    {0x0840, "Mandaic"}, // to U+085F
    {0x0860, "Syriac Supplement"}, // to U+086F
    {0x0870, "Arabic Extended-B"}, // to U+089F
    {0x08A0, "Arabic Extended-A"}, // to U+08FF
    {0x0900, "Devanagari"}, // to U+097F
    {0x0980, "Bengali"}, // to U+09FF
    {0x0A00, "Gurmukhi"}, // to U+0A7F
    {0x0A80, "Gujarati"}, // to U+0AFF
    {0x0B00, "Oriya"}, // to U+0B7F
    {0x0B80, "Tamil"}, // to U+0BFF
    {0x0C00, "Telugu"}, // to U+0C7F
    {0x0C80, "Kannada"}, // to U+0CFF
    {0x0D00, "Malayalam"}, // to U+0D7F
    {0x0D80, "Sinhala"}, // to U+0DFF
    {0x0E00, "Thai"}, // to U+0E7F
    {0x0E80, "Lao"}, // to U+0EFF
    {0x0F00, "Tibetan"}, // to U+0FFF
    {0x1000, "Myanmar"}, // to U+109F
    {0x10A0, "Georgian"}, // to U+10FF
    {0x1100, "Hangul Jamo"}, // to U+11FF
    {0x1200, "Ethiopic"}, // to U+137F
    {0x1380, "Ethiopic Supplement"}, // to U+139F
    {0x13A0, "Cherokee"}, // to U+13FF
    {0x1400, "Unified Canadian Aboriginal Syllabics"}, // to U+167F
    {0x1680, "Ogham"}, // to U+169F
    {0x16A0, "Runic"}, // to U+16FF
    {0x1700, "Tagalog"}, // to U+171F
    {0x1720, "Hanunoo"}, // to U+173F
    {0x1740, "Buhid"}, // to U+175F
    {0x1760, "Tagbanwa"}, // to U+177F
    {0x1780, "Khmer"}, // to U+17FF
    {0x1800, "Mongolian"}, // to U+18AF
    {0x18B0, "Unified Canadian Aboriginal Syllabics Extended"}, // to U+18FF
    {0x1900, "Limbu"}, // to U+194F
    {0x1950, "Tai Le"}, // to U+197F
    {0x1980, "New Tai Lue"}, // to U+19DF
    {0x19E0, "Khmer Symbols"}, // to U+19FF
    {0x1A00, "Buginese"}, // to U+1A1F
    {0x1A20, "Tai Tham"}, // to U+1AAF
    {0x1AB0, "Combining Diacritical Marks Extended"}, // to U+1AFF
    {0x1B00, "Balinese"}, // to U+1B7F
    {0x1B80, "Sundanese"}, // to U+1BBF
    {0x1BC0, "Batak"}, // to U+1BFF
    {0x1C00, "Lepcha"}, // to U+1C4F
    {0x1C50, "Ol Chiki"}, // to U+1C7F
    {0x1C80, "Cyrillic Extended-C"}, // to U+1C8F
    {0x1C90, "Georgian Extended"}, // to U+1CBF
    {0x1CC0, "Sundanese Supplement"}, // to U+1CCF
    {0x1CD0, "Vedic Extensions"}, // to U+1CFF
    {0x1D00, "Phonetic Extensions"}, // to U+1D7F
    {0x1D80, "Phonetic Extensions Supplement"}, // to U+1DBF
    {0x1DC0, "Combining Diacritical Marks Supplement"}, // to U+1DFF
    {0x1E00, "Latin Extended Additional"}, // to U+1EFF
    {0x1F00, "Greek Extended"}, // to U+1FFF
    {0x2000, "General Punctuation"}, // to U+206F
    {0x2070, "Superscripts and Subscripts"}, // to U+209F
    {0x20A0, "Currency Symbols"}, // to U+20CF
    {0x20D0, "Combining Diacritical Marks for Symbols"}, // to U+20FF
    {0x2100, "Letterlike Symbols"}, // to U+214F
    {0x2150, "Number Forms"}, // to U+218F
    {0x2190, "Arrows"}, // to U+21FF
    {0x2200, "Mathematical Operators"}, // to U+22FF
    {0x2300, "Miscellaneous Technical"}, // to U+23FF
    {0x2400, "Control Pictures"}, // to U+243F
    {0x2440, "Optical Character Recognition"}, // to U+245F
    {0x2460, "Enclosed Alphanumerics"}, // to U+24FF
    {0x2500, "Box Drawing"}, // to U+257F
    {0x2580, "Block Elements"}, // to U+259F
    {0x25A0, "Geometric Shapes"}, // to U+25FF
    {0x2600, "Miscellaneous Symbols"}, // to U+26FF
    {0x2700, "Dingbats"}, // to U+27BF
    {0x27C0, "Miscellaneous Mathematical Symbols-A"}, // to U+27EF
    {0x27F0, "Supplemental Arrows-A"}, // to U+27FF
    {0x2800, "Braille Patterns"}, // to U+28FF
    {0x2900, "Supplemental Arrows-B"}, // to U+297F
    {0x2980, "Miscellaneous Mathematical Symbols-B"}, // to U+29FF
    {0x2A00, "Supplemental Mathematical Operators"}, // to U+2AFF
    {0x2B00, "Miscellaneous Symbols and Arrows"}, // to U+2BFF
    {0x2C00, "Glagolitic"}, // to U+2C5F
    {0x2C60, "Latin Extended-C"}, // to U+2C7F
    {0x2C80, "Coptic"}, // to U+2CFF
    {0x2D00, "Georgian Supplement"}, // to U+2D2F
    {0x2D30, "Tifinagh"}, // to U+2D7F
    {0x2D80, "Ethiopic Extended"}, // to U+2DDF
    {0x2DE0, "Cyrillic Extended-A"}, // to U+2DFF
    {0x2E00, "Supplemental Punctuation"}, // to U+2E7F
    {0x2E80, "CJK Radicals Supplement"}, // to U+2EFF
    {0x2F00, "Kangxi Radicals"}, // to U+2FDF
    {0x2FF0, "Ideographic Description Characters"}, // to U+2FFF
    {0x3000, "CJK Symbols and Punctuation"}, // to U+303F
    {0x3040, "Hiragana"}, // to U+309F
    {0x30A0, "Katakana"}, // to U+30FF
    {0x3100, "Bopomofo"}, // to U+312F
    {0x3130, "Hangul Compatibility Jamo"}, // to U+318F
    {0x3190, "Kanbun"}, // to U+319F
    {0x31A0, "Bopomofo Extended"}, // to U+31BF
    {0x31C0, "CJK Strokes"}, // to U+31EF
    {0x31F0, "Katakana Phonetic Extensions"}, // to U+31FF
    {0x3200, "Enclosed CJK Letters and Months"}, // to U+32FF
    {0x3300, "CJK Compatibility"}, // to U+33FF
    {0x3400, "CJK Unified Ideographs Extension A"}, // to U+4DBF
    {0x4DC0, "Yijing Hexagram Symbols"}, // to U+4DFF
    {0x4E00, "CJK Unified Ideographs"}, // to U+9FFF
    {0xA000, "Yi Syllables"}, // to U+A48F
    {0xA490, "Yi Radicals"}, // to U+A4CF
    {0xA4D0, "Lisu"}, // to U+A4FF
    {0xA500, "Vai"}, // to U+A63F
    {0xA640, "Cyrillic Extended-B"}, // to U+A69F
    {0xA6A0, "Bamum"}, // to U+A6FF
    {0xA700, "Modifier Tone Letters"}, // to U+A71F
    {0xA720, "Latin Extended-D"}, // to U+A7FF
    {0xA800, "Syloti Nagri"}, // to U+A82F
    {0xA830, "Common Indic Number Forms"}, // to U+A83F
    {0xA840, "Phags-pa"}, // to U+A87F
    {0xA880, "Saurashtra"}, // to U+A8DF
    {0xA8E0, "Devanagari Extended"}, // to U+A8FF
    {0xA900, "Kayah Li"}, // to U+A92F
    {0xA930, "Rejang"}, // to U+A95F
    {0xA960, "Hangul Jamo Extended-A"}, // to U+A97F
    {0xA980, "Javanese"}, // to U+A9DF
    {0xA9E0, "Myanmar Extended-B"}, // to U+A9FF
    {0xAA00, "Cham"}, // to U+AA5F
    {0xAA60, "Myanmar Extended-A"}, // to U+AA7F
    {0xAA80, "Tai Viet"}, // to U+AADF
    {0xAAE0, "Meetei Mayek Extensions"}, // to U+AAFF
    {0xAB00, "Ethiopic Extended-A"}, // to U+AB2F
    {0xAB30, "Latin Extended-E"}, // to U+AB6F
    {0xAB70, "Cherokee Supplement"}, // to U+ABBF
    {0xABC0, "Meetei Mayek"}, // to U+ABFF
    {0xAC00, "Hangul Syllables"}, // to U+D7AF
    {0xD7B0, "Hangul Jamo Extended-B"}, // to U+D7FF
    {0xD800, "High Surrogates"}, // to U+DB7F
    {0xDB80, "High Private Use Surrogates"}, // to U+DBFF
    {0xDC00, "Low Surrogates"}, // to U+DFFF
    {0xE000, "Private Use Area"}, // to U+F8FF
    {0xF900, "CJK Compatibility Ideographs"}, // to U+FAFF
    {0xFB00, "Alphabetic Presentation Forms"}, // to U+FB4F
    {0xFB50, "Arabic Presentation Forms-A"}, // to U+FDFF
    {0xFE00, "Variation Selectors"}, // to U+FE0F
    {0xFE10, "Vertical Forms"}, // to U+FE1F
    {0xFE20, "Combining Half Marks"}, // to U+FE2F
    {0xFE30, "CJK Compatibility Forms"}, // to U+FE4F
    {0xFE50, "Small Form Variants"}, // to U+FE6F
    {0xFE70, "Arabic Presentation Forms-B"}, // to U+FEFF
    {0xFF00, "Halfwidth and Fullwidth Forms"}, // to U+FFEF
    {0xFFF0, "Specials"}, // to U+FFFF
    {0x10000, "Linear B Syllabary"}, // to U+1007F
    {0x10080, "Linear B Ideograms"}, // to U+100FF
    {0x10100, "Aegean Numbers"}, // to U+1013F
    {0x10140, "Ancient Greek Numbers"}, // to U+1018F
    {0x10190, "Ancient Symbols"}, // to U+101CF
    {0x101D0, "Phaistos Disc"}, // to U+101FF
    {0x10280, "Lycian"}, // to U+1029F
    {0x102A0, "Carian"}, // to U+102DF
    {0x102E0, "Coptic Epact Numbers"}, // to U+102FF
    {0x10300, "Old Italic"}, // to U+1032F
    {0x10330, "Gothic"}, // to U+1034F
    {0x10350, "Old Permic"}, // to U+1037F
    {0x10380, "Ugaritic"}, // to U+1039F
    {0x103A0, "Old Persian"}, // to U+103DF
    {0x10400, "Deseret"}, // to U+1044F
    {0x10450, "Shavian"}, // to U+1047F
    {0x10480, "Osmanya"}, // to U+104AF
    {0x104B0, "Osage"}, // to U+104FF
    {0x10500, "Elbasan"}, // to U+1052F
    {0x10530, "Caucasian Albanian"}, // to U+1056F
    {0x10570, "Vithkuqi"}, // to U+105BF
    {0x10600, "Linear A"}, // to U+1077F
    {0x10780, "Latin Extended-F"}, // to U+107BF
    {0x10800, "Cypriot Syllabary"}, // to U+1083F
    {0x10840, "Imperial Aramaic"}, // to U+1085F
    {0x10860, "Palmyrene"}, // to U+1087F
    {0x10880, "Nabataean"}, // to U+108AF
    {0x108E0, "Hatran"}, // to U+108FF
    {0x10900, "Phoenician"}, // to U+1091F
    {0x10920, "Lydian"}, // to U+1093F
    {0x10980, "Meroitic Hieroglyphs"}, // to U+1099F
    {0x109A0, "Meroitic Cursive"}, // to U+109FF
    {0x10A00, "Kharoshthi"}, // to U+10A5F
    {0x10A60, "Old South Arabian"}, // to U+10A7F
    {0x10A80, "Old North Arabian"}, // to U+10A9F
    {0x10AC0, "Manichaean"}, // to U+10AFF
    {0x10B00, "Avestan"}, // to U+10B3F
    {0x10B40, "Inscriptional Parthian"}, // to U+10B5F
    {0x10B60, "Inscriptional Pahlavi"}, // to U+10B7F
    {0x10B80, "Psalter Pahlavi"}, // to U+10BAF
    {0x10C00, "Old Turkic"}, // to U+10C4F
    {0x10C80, "Old Hungarian"}, // to U+10CFF
    {0x10D00, "Hanifi Rohingya"}, // to U+10D3F
    {0x10E60, "Rumi Numeral Symbols"}, // to U+10E7F
    {0x10E80, "Yezidi"}, // to U+10EBF
    {0x10EC0, "Arabic Extended-C"}, // to U+10EFF
    {0x10F00, "Old Sogdian"}, // to U+10F2F
    {0x10F30, "Sogdian"}, // to U+10F6F
    {0x10F70, "Old Uyghur"}, // to U+10FAF
    {0x10FB0, "Chorasmian"}, // to U+10FDF
    {0x10FE0, "Elymaic"}, // to U+10FFF
    {0x11000, "Brahmi"}, // to U+1107F
    {0x11080, "Kaithi"}, // to U+110CF
    {0x110D0, "Sora Sompeng"}, // to U+110FF
    {0x11100, "Chakma"}, // to U+1114F
    {0x11150, "Mahajani"}, // to U+1117F
    {0x11180, "Sharada"}, // to U+111DF
    {0x111E0, "Sinhala Archaic Numbers"}, // to U+111FF
    {0x11200, "Khojki"}, // to U+1124F
    {0x11280, "Multani"}, // to U+112AF
    {0x112B0, "Khudawadi"}, // to U+112FF
    {0x11300, "Grantha"}, // to U+1137F
    {0x11400, "Newa"}, // to U+1147F
    {0x11480, "Tirhuta"}, // to U+114DF
    {0x11580, "Siddham"}, // to U+115FF
    {0x11600, "Modi"}, // to U+1165F
    {0x11660, "Mongolian Supplement"}, // to U+1167F
    {0x11680, "Takri"}, // to U+116CF
    {0x11700, "Ahom"}, // to U+1174F
    {0x11800, "Dogra"}, // to U+1184F
    {0x118A0, "Warang Citi"}, // to U+118FF
    {0x11900, "Dives Akuru"}, // to U+1195F
    {0x119A0, "Nandinagari"}, // to U+119FF
    {0x11A00, "Zanabazar Square"}, // to U+11A4F
    {0x11A50, "Soyombo"}, // to U+11AAF
    {0x11AB0, "Unified Canadian Aboriginal Syllabics Extended-A"}, // to U+11ABF
    {0x11AC0, "Pau Cin Hau"}, // to U+11AFF
    {0x11B00, "Devanagari Extended-A"}, // to U+11B5F
    {0x11C00, "Bhaiksuki"}, // to U+11C6F
    {0x11C70, "Marchen"}, // to U+11CBF
    {0x11D00, "Masaram Gondi"}, // to U+11D5F
    {0x11D60, "Gunjala Gondi"}, // to U+11DAF
    {0x11EE0, "Makasar"}, // to U+11EFF
    {0x11F00, "Kawi"}, // to U+11F5F
    {0x11FB0, "Lisu Supplement"}, // to U+11FBF
    {0x11FC0, "Tamil Supplement"}, // to U+11FFF
    {0x12000, "Cuneiform"}, // to U+123FF
    {0x12400, "Cuneiform Numbers and Punctuation"}, // to U+1247F
    {0x12480, "Early Dynastic Cuneiform"}, // to U+1254F
    {0x12F90, "Cypro-Minoan"}, // to U+12FFF
    {0x13000, "Egyptian Hieroglyphs"}, // to U+1342F
    {0x13430, "Egyptian Hieroglyph Format Controls"}, // to U+1345F
    {0x14400, "Anatolian Hieroglyphs"}, // to U+1467F
    {0x16800, "Bamum Supplement"}, // to U+16A3F
    {0x16A40, "Mro"}, // to U+16A6F
    {0x16A70, "Tangsa"}, // to U+16ACF
    {0x16AD0, "Bassa Vah"}, // to U+16AFF
    {0x16B00, "Pahawh Hmong"}, // to U+16B8F
    {0x16E40, "Medefaidrin"}, // to U+16E9F
    {0x16F00, "Miao"}, // to U+16F9F
    {0x16FE0, "Ideographic Symbols and Punctuation"}, // to U+16FFF
    {0x17000, "Tangut"}, // to U+187FF
    {0x18800, "Tangut Components"}, // to U+18AFF
    {0x18B00, "Khitan Small Script"}, // to U+18CFF
    {0x18D00, "Tangut Supplement"}, // to U+18D7F
    {0x1AFF0, "Kana Extended-B"}, // to U+1AFFF
    {0x1B000, "Kana Supplement"}, // to U+1B0FF
    {0x1B100, "Kana Extended-A"}, // to U+1B12F
    {0x1B130, "Small Kana Extension"}, // to U+1B16F
    {0x1B170, "Nushu"}, // to U+1B2FF
    {0x1BC00, "Duployan"}, // to U+1BC9F
    {0x1BCA0, "Shorthand Format Controls"}, // to U+1BCAF
    {0x1CF00, "Znamenny Musical Notation"}, // to U+1CFCF
    {0x1D000, "Byzantine Musical Symbols"}, // to U+1D0FF
    {0x1D100, "Musical Symbols"}, // to U+1D1FF
    {0x1D200, "Ancient Greek Musical Notation"}, // to U+1D24F
    {0x1D2C0, "Kaktovik Numerals"}, // to U+1D2DF
    {0x1D2E0, "Mayan Numerals"}, // to U+1D2FF
    {0x1D300, "Tai Xuan Jing Symbols"}, // to U+1D35F
    {0x1D360, "Counting Rod Numerals"}, // to U+1D37F
    {0x1D400, "Mathematical Alphanumeric Symbols"}, // to U+1D7FF
    {0x1D800, "Sutton SignWriting"}, // to U+1DAAF
    {0x1DF00, "Latin Extended-G"}, // to U+1DFFF
    {0x1E000, "Glagolitic Supplement"}, // to U+1E02F
    {0x1E030, "Cyrillic Extended-D"}, // to U+1E08F
    {0x1E100, "Nyiakeng Puachue Hmong"}, // to U+1E14F
    {0x1E290, "Toto"}, // to U+1E2BF
    {0x1E2C0, "Wancho"}, // to U+1E2FF
    {0x1E4D0, "Nag Mundari"}, // to U+1E4FF
    {0x1E7E0, "Ethiopic Extended-B"}, // to U+1E7FF
    {0x1E800, "Mende Kikakui"}, // to U+1E8DF
    {0x1E900, "Adlam"}, // to U+1E95F
    {0x1EC70, "Indic Siyaq Numbers"}, // to U+1ECBF
    {0x1ED00, "Ottoman Siyaq Numbers"}, // to U+1ED4F
    {0x1EE00, "Arabic Mathematical Alphabetic Symbols"}, // to U+1EEFF
    {0x1F000, "Mahjong Tiles"}, // to U+1F02F
    {0x1F030, "Domino Tiles"}, // to U+1F09F
    {0x1F0A0, "Playing Cards"}, // to U+1F0FF
    {0x1F100, "Enclosed Alphanumeric Supplement"}, // to U+1F1FF
    {0x1F200, "Enclosed Ideographic Supplement"}, // to U+1F2FF
    {0x1F300, "Miscellaneous Symbols and Pictographs"}, // to U+1F5FF
    {0x1F600, "Emoticons"}, // to U+1F64F
    {0x1F650, "Ornamental Dingbats"}, // to U+1F67F
    {0x1F680, "Transport and Map Symbols"}, // to U+1F6FF
    {0x1F700, "Alchemical Symbols"}, // to U+1F77F
    {0x1F780, "Geometric Shapes Extended"}, // to U+1F7FF
    {0x1F800, "Supplemental Arrows-C"}, // to U+1F8FF
    {0x1F900, "Supplemental Symbols and Pictographs"}, // to U+1F9FF
    {0x1FA00, "Chess Symbols"}, // to U+1FA6F
    {0x1FA70, "Symbols and Pictographs Extended-A"}, // to U+1FAFF
    {0x1FB00, "Symbols for Legacy Computing"}, // to U+1FBFF
    {0x20000, "CJK Unified Ideographs Extension B"}, // to U+2A6DF
    {0x2A700, "CJK Unified Ideographs Extension C"}, // to U+2B73F
    {0x2B740, "CJK Unified Ideographs Extension D"}, // to U+2B81F
    {0x2B820, "CJK Unified Ideographs Extension E"}, // to U+2CEAF
    {0x2CEB0, "CJK Unified Ideographs Extension F"}, // to U+2EBEF
    {0x2F800, "CJK Compatibility Ideographs Supplement"}, // to U+2FA1F
    {0x30000, "CJK Unified Ideographs Extension G"}, // to U+3134F
    {0x31350, "CJK Unified Ideographs Extension H"}, // to U+323AF
    {0xE0000, "Tags"}, // to U+E007F
    {0xE0100, "Variation Selectors Supplement"}, // to U+E01EF
    {0xF0000, "Supplementary Private Use Area-A"}, // to U+FFFFF
    {0x100000, "Supplementary Private Use Area-B"}, // to U+10FFFF
};

} // namespace

const char *chartBlockName(char32_t first)
{
    const auto *it = std::lower_bound(std::begin(Names), std::end(Names), first,
                                      [](const BlockName &block, char32_t code) { return block.first < code; });
    return it != std::end(Names) && it->first == first ? it->name : nullptr;
}

} // namespace quillmere
