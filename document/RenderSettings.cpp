/*
 * Puts a render's outcome into words for the user.
 */
#include "document/RenderSettings.h"
#include "base/WindowMessages.h"

Failure RenderFailure(const RenderOutcome& outcome) {
    switch (outcome.status) {
        case RenderStatus::Complete:
            return {};
        case RenderStatus::Refused:
            return {Failure::What::Sound, 0,
                    "cannot render this sound: " + outcome.reason + " (" + kCannotRenderSettings + ")"};
        case RenderStatus::Cancelled:
            return {Failure::What::Sound, 0, "the render was cancelled"};
        // Both share the message after the switch, which also keeps a status without a case of its
        // own from passing as success.
        case RenderStatus::EmptyText:
        case RenderStatus::NotDecodable:
            break;
    }
    return {Failure::What::Sound, 0, "cannot render this sound: the text makes no sound"};
}
