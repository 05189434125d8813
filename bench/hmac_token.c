/* The same HS512 token as jwtmint makes, with OpenSSL 3's HMAC(), in as
 * little code as it takes: a reference for the benchmark.
 *
 *   hmac_token SUBJECT ISSUER BASE64-KEY
 *
 * An argument "@path" stands for the whole contents of that file. The
 * audience is "Kelvane" and the lifetime five minutes. */
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Returns a heap buffer that main keeps until the process ends, and stores the byte count in size,
   so file contents holding NUL bytes keep their full length. A line end at the end of a file
   counts as part of the argument. A file that cannot be opened ends the process with status 2. */
static char* Argument(const char* arg, size_t* size) {
  if (arg[0] != '@') {
    *size = strlen(arg);
    return strdup(arg);
  }
  FILE* file = fopen(arg + 1, "rb");
  if (file == NULL) exit(2);
  fseek(file, 0, SEEK_END);
  long length = ftell(file);
  fseek(file, 0, SEEK_SET);
  char* bytes = malloc((size_t)length + 1);
  *size = fread(bytes, 1, (size_t)length, file);
  bytes[*size] = '\0';
  fclose(file);
  return bytes;
}

/* A JSON string: quotation mark, backslash and controls escaped. */
static size_t JsonString(const char* in, size_t n, char* out) {
  size_t o = 0;
  out[o++] = '"';
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)in[i];
    if (c == '"' || c == '\\') {
      out[o++] = '\\';
      out[o++] = (char)c;
    } else if (c < 0x20) {
      o += (size_t)sprintf(out + o, "\\u%04X", c);
    } else {
      out[o++] = (char)c;
    }
  }
  out[o++] = '"';
  return o;
}

/* Writes neither padding nor a closing NUL; the caller continues at the returned length. */
static size_t Base64Url(const unsigned char* in, size_t n, char* out) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  size_t o = 0, i = 0;
  for (; i + 2 < n; i += 3) {
    unsigned v = (unsigned)in[i] << 16 | (unsigned)in[i + 1] << 8 | in[i + 2];
    out[o++] = alphabet[v >> 18];
    out[o++] = alphabet[(v >> 12) & 63];
    out[o++] = alphabet[(v >> 6) & 63];
    out[o++] = alphabet[v & 63];
  }
  /* One byte left over gives two characters and two give three. A 64-byte MAC is 21 full groups
     and one byte, so 84 + 2 = 86 characters. */
  if (i < n) {
    unsigned v = (unsigned)in[i] << 16 | (i + 1 < n ? (unsigned)in[i + 1] << 8 : 0);
    out[o++] = alphabet[v >> 18];
    out[o++] = alphabet[(v >> 12) & 63];
    if (i + 1 < n) out[o++] = alphabet[(v >> 6) & 63];
  }
  return o;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  size_t sub_size, iss_size, key_text_size;
  char* sub = Argument(argv[1], &sub_size);
  char* iss = Argument(argv[2], &iss_size);
  char* key_text = Argument(argv[3], &key_text_size);

  unsigned char* key = malloc(key_text_size / 4 * 3 + 3);
  int key_size = EVP_DecodeBlock(key, (const unsigned char*)key_text, (int)key_text_size);
  if (key_size < 0) return 1;
  /* EVP_DecodeBlock counts padding as decoded zero bytes, so each trailing '=' takes one off: 88
     characters ending in "==" decode to 66 bytes, of which 64 are the key. */
  for (size_t i = key_text_size; i > 0 && key_text[i - 1] == '='; --i) --key_size;

  long now = (long)time(NULL);
  char* payload = malloc(6 * (sub_size + iss_size) + 256);
  size_t p = 0;
  p += (size_t)sprintf(payload + p, "{\"sub\":");
  p += JsonString(sub, sub_size, payload + p);
  p += (size_t)sprintf(payload + p, ",\"nbf\":%ld,\"exp\":%ld,\"iat\":%ld,\"iss\":", now, now + 300,
                       now);
  p += JsonString(iss, iss_size, payload + p);
  p += (size_t)sprintf(payload + p, ",\"aud\":\"Kelvane\"}");

  static const char header[] = "{\"alg\":\"HS512\",\"typ\":\"JWT\"}";
  /* The extra 256 bytes cover the 36 characters of the encoded header, both dots, the payload's
     last partial group, the 86-character signature and the line feed. */
  char* token = malloc(p / 3 * 4 + 256);
  size_t t = Base64Url((const unsigned char*)header, sizeof header - 1, token);
  token[t++] = '.';
  t += Base64Url((const unsigned char*)payload, p, token + t);

  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int mac_size = 0;
  /* The MAC covers the encoded header, the dot and the encoded payload, so it has to be computed
     before the second dot is appended. */
  if (HMAC(EVP_sha512(), key, key_size, (const unsigned char*)token, t, mac, &mac_size) == NULL) {
    return 1;
  }
  token[t++] = '.';
  t += Base64Url(mac, mac_size, token + t);
  token[t++] = '\n';
  fwrite(token, 1, t, stdout);
  return 0;
}
