#include "platform/messages.hpp"

#include "platform/path.hpp"

namespace jwtmint::platform::messages {
namespace {

// "<head> '<path>': <reason>"
Text AboutPath(TextView head, const Text& path, TextView reason) {
  Text text(head);
  text += u" '";
  text += ShownPath(path);
  text += u"': ";
  text += reason;
  return text;
}

}  // namespace

IoFailure CannotCreateFolder(const Text& path, TextView reason) {
  return IoFailure(AboutPath(u"Cannot create the folder", path, reason));
}

IoFailure CannotUseFolder(const Text& path, TextView reason) {
  return IoFailure(AboutPath(u"Cannot use the folder", path, reason));
}

Text CannotStart(const Text& name, TextView reason) {
  return AboutPath(u"Cannot start", name, reason);
}

}  // namespace jwtmint::platform::messages
