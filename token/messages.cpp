/*
 * Builds the failure objects for bad Base64, instants, keys, algorithms and lifetimes; the callers
 * throw what they get. Fixed wording is joined with the type names and words held in the
 * constants, and with the algorithm name, sizes or dates passed in. Where a message has a place
 * for the key, HiddenKey fills it.
 */
#include "token/messages.hpp"

namespace jwtmint::token::messages {
namespace {

// The words and links the messages show, chosen once here.
constexpr TextView kKeyTypeName = u"jwtmint::token::SigningKey";
constexpr TextView kInstantTypeName = u"Instant";
constexpr TextView kSignerWord = u"Signer";
constexpr TextView kKeyLabel = u"Key";
constexpr TextView kKeyedHashWord = u"HmacSigner";
constexpr TextView kSupportedAlgorithmsLink = u"https://www.rfc-editor.org/rfc/rfc7518#section-3.1";
constexpr TextView kHiddenDataLink =
    u"https://cheatsheetseries.owasp.org/cheatsheets/Logging_Cheat_Sheet.html";

Text Number(std::size_t value) { return ToText(static_cast<long long>(value)); }

}  // namespace

// Takes no argument, so no key byte can reach the text; only the type name is shown.
Text HiddenKey() {
  return Text(u"[PII of type '") + Text(kKeyTypeName) + u"' is hidden. For more details, see " +
         Text(kHiddenDataLink) + u".]";
}

Failure InvalidBase64() {
  return Failure(
      u"The input is not a valid Base-64 string as it contains a non-base 64 character, more "
      u"than two padding characters, or an illegal character among the padding characters.");
}

// The second argument names the offending parameter and is kept apart from the message, as in the
// other ArgumentFailure builders here.
ArgumentFailure UnrepresentableInstant() {
  return ArgumentFailure(u"The added or subtracted value results in an un-representable " +
                             Text(kInstantTypeName) + u".",
                         Text(u"value"));
}

Failure EmptyKey() {
  return Failure(u"IDX10703: Cannot create a '" + Text(kKeyTypeName) + u"', key length is zero.");
}

ArgumentFailure EmptyAlgorithm() {
  return ArgumentFailure(
      u"IDX10000: The parameter 'algorithm' cannot be a 'null' or an empty "
      u"object. ",
      Text(u"algorithm"));
}

// The algorithm name is quoted as the caller gave it, while the key shows only as the HiddenKey
// text. The line breaks are part of the message.
Failure UnsupportedAlgorithm(TextView algorithm) {
  // Built by appending: GCC 12 warns wrongly about chains of + at -O3.
  Text text(u"IDX10634: Unable to create the ");
  text.append(kSignerWord).append(u".\nAlgorithm: '").append(algorithm).append(u"', ");
  text.append(kKeyLabel).append(u": '").append(HiddenKey());
  text.append(u"'\n is not supported. The list of supported algorithms is available here: ");
  text.append(kSupportedAlgorithmsLink);
  return Failure(std::move(text));
}

// The '128' is fixed in the text and matches the 16 bytes Sign tests against (16 * 8), so the two
// must change together.
ArgumentFailure KeyBelowGeneralMinimum(TextView algorithm, std::size_t key_bits) {
  return ArgumentFailure(u"IDX10653: The encryption algorithm '" + Text(algorithm) +
                             u"' requires a key size of at least '128' bits. Key '" + HiddenKey() +
                             u"', is of size: '" + Number(key_bits) + u"'.",
                         Text(u"key"));
}

Failure NoKeyedHash(TextView algorithm) {
  return Failure(u"IDX10666: Unable to create " + Text(kKeyedHashWord) + u" for algorithm '" +
                 Text(algorithm) + u"'.");
}

// Both sizes are in bits, so the caller multiplies its byte counts by 8. HS256 with a 16-byte key
// shows '256' and '128'.
ArgumentFailure KeyBelowAlgorithmMinimum(TextView algorithm, std::size_t minimum_bits,
                                         std::size_t key_bits) {
  return ArgumentFailure(u"IDX10720: Unable to create " + Text(kKeyedHashWord) +
                             u" for algorithm '" + Text(algorithm) +
                             u"', the key size must be greater than: '" + Number(minimum_bits) +
                             u"' bits, key has '" + Number(key_bits) + u"' bits.",
                         Text(u"keyBytes"));
}

// FormatInstant drops fractions, so two instants within the same second show as equal times here.
Failure ExpiryNotAfterNotBefore(Instant expiry, Instant not_before) {
  return Failure(u"IDX12401: Expires: '" + FormatInstant(expiry) + u"' must be after NotBefore: '" +
                 FormatInstant(not_before) + u"'.");
}

}  // namespace jwtmint::token::messages
