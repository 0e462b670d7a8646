#include "ui/Cp932LimitValidator.h"

#include <algorithm>
#include <string>

#include "kana/TextLimits.h"
#include "platform/Cp932.h"

namespace {

bool IsControl(uint c) {
    return c < 0x20 || c == 0x7F;
}

// A surrogate without its partner stands for no character; converting it would quietly make it a '?'.
bool HasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

}  // namespace

int Cp932LimitValidator::Size(QStringView text) {
    // Controls are refused too: the record ends at the first NUL and the decoder knows no line breaks.
    if (HasLoneSurrogate(text))
        return -1;
    for (uint c : text.toUcs4()) {
        if (IsControl(c))
            return -1;
    }
    std::string cp932;
    return Utf8ToCp932(text.toUtf8().toStdString(), cp932) ? -1 : static_cast<int>(cp932.size());
}

Cp932LimitValidator::Cost Cp932LimitValidator::Measure(QStringView text) {
    int whole = Size(text);
    if (whole >= 0)
        return {whole, 0};
    Cost m;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        int size = Size(text.mid(i, n));
        if (size < 0) {
            ++m.unholdable;
        } else {
            m.bytes += size;
        }
        i += n;
    }
    return m;
}

QValidator::State Cp932LimitValidator::validate(QString& input, int&) const {
    // The text as it stands is always taken (the line edit checks a text put in, too).
    if (input == acceptedText)
        return Acceptable;
    Cost m = Measure(input);
    if (m.unholdable > accepted.unholdable) {
        lastUnholdable = true;
        return Invalid;
    }
    if (m.bytes > Room()) {
        lastUnholdable = false;
        return Invalid;
    }
    return Acceptable;
}

void Cp932LimitValidator::Accepted(const QString& text) {
    acceptedText = text;
    accepted = Measure(text);
}

int Cp932LimitValidator::Room() const {
    return std::max(kTextBoxLimitBytes, std::min(accepted.bytes, kTextRecordBytes));
}
