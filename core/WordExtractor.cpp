#include "core/WordExtractor.h"

#include "formats/core/ITranslation.h"
#include "framework/core/CharEncoding.h"

namespace plv::components {

namespace {

// Replaces every occurrence of `what` in `text` by as many spaces as it has
// code units, so that the positions of everything else stay where they were.
template <class Text>
void maskAll(Text& text, const Text& what) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + what.size()))
        text.replace(at, what.size(), what.size(), typename Text::value_type(' '));
}

}  // namespace

CWordExtractor::CWordExtractor(bool useUTF8Positions)
    : useUTF8Positions(useUTF8Positions), expression(std::make_unique<regex::pcre::CRegEx>()) {
    expression->compile(std::string("\\b\\w+\\b"), regex::options::newlineAnyCRLF);
}

CWordExtractor::~CWordExtractor() = default;

void CWordExtractor::setTranslation(core::ITranslation* translation) {
    placeholderTexts.clear();
    if (!translation) return;
    for (const vexa::P<core::IPlaceholder>& placeholder : translation->getPlaceholders())
        if (placeholder) placeholderTexts.push_back(placeholder->getText().toU16());
}

void CWordExtractor::setText(const std::u16string& newText) {
    if (useUTF8Positions) {
        // Masked in the UTF-8 form: a placeholder with characters outside
        // ASCII takes more bytes than UTF-16 units, and every byte has to stay
        // covered for the positions after it to stay right.
        textUTF8 = vexa::wideToUTF8StdString(newText);
        for (const std::u16string& placeholder : placeholderTexts)
            maskAll(textUTF8, vexa::wideToUTF8StdString(placeholder));
        expression->match(textUTF8);
    } else {
        text = newText;
        for (const std::u16string& placeholder : placeholderTexts) maskAll(text, placeholder);
        expression->match(text);
    }
    word.clear();
    wordStart = 0;
    wordLength = 0;
    matches.clear();
}

bool CWordExtractor::nextWord() {
    if (!expression->hasNextMatch()) return false;
    Match match(expression->nextMatch());
    if (!match) return false;
    match->getText(word);
    wordStart = match->getStart();
    wordLength = match->getLength();
    matches.push_back(std::move(match));
    return true;
}

std::u16string CWordExtractor::getWordAt(int32_t position) {
    for (const Match& match : matches) {
        if (match->getStart() <= position && position <= match->getStart() + match->getLength()) {
            match->getText(word);
            wordStart = match->getStart();
            wordLength = match->getLength();
            return word;
        }
    }
    return {};
}

}  // namespace plv::components
