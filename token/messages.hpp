// Every failure the token facility raises, with the words it shows.
#pragma once

#include <cstddef>

#include "platform/failure.hpp"
#include "platform/text.hpp"
#include "token/instant.hpp"

namespace jwtmint::token::messages {

// Stands wherever a message refers to the key; never the key's bytes.
Text HiddenKey();

Failure InvalidBase64();
ArgumentFailure UnrepresentableInstant();
Failure EmptyKey();
ArgumentFailure EmptyAlgorithm();
Failure UnsupportedAlgorithm(TextView algorithm);
ArgumentFailure KeyBelowGeneralMinimum(TextView algorithm, std::size_t key_bits);
Failure NoKeyedHash(TextView algorithm);
ArgumentFailure KeyBelowAlgorithmMinimum(TextView algorithm, std::size_t minimum_bits,
                                         std::size_t key_bits);
Failure ExpiryNotAfterNotBefore(Instant expiry, Instant not_before);

}  // namespace jwtmint::token::messages
