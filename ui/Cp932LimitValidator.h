#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

// The text box's rule: it holds what CP932 can hold (no control character, no lone surrogate)
// and no more than kTextBoxLimitBytes of it. An edit that adds a character CP932 cannot hold, or
// grows the text past the limit, is refused. A text that already breaks a rule (one from a
// document file may) can still be edited and shortened, but never to more than the document's
// record holds (kTextRecordBytes).
class Cp932LimitValidator : public QValidator {
public:
    // What a text costs in the record: the CP932 bytes of the characters it can hold, and how
    // many it cannot hold.
    struct Cost {
        int bytes = 0;
        int unholdable = 0;
    };

    explicit Cp932LimitValidator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int& position) const override;

    // The text as it stands now (after each change, and before a document's text is put in).
    void Accepted(const QString& text);
    // Whether the last refusal was for a character CP932 cannot hold (else for the length).
    bool LastUnholdable() const { return lastUnholdable; }
    // The most bytes an edit may leave: the limit, or what the text already holds, up to the record.
    int Room() const;

    // CP932 bytes of a text, or -1 when a character in it cannot be held.
    static int Size(QStringView text);
    static Cost Measure(QStringView text);

private:
    QString acceptedText;
    Cost accepted;
    mutable bool lastUnholdable = false;
};
