// The same HS512 token with jsonwebtoken: SUBJECT ISSUER BASE64-KEY.
const jwt = require("jsonwebtoken");

const [sub, iss, key] = process.argv.slice(2);
const now = Math.floor(Date.now() / 1000);
const token = jwt.sign(
  { sub, nbf: now, exp: now + 300, iat: now, iss, aud: "Kelvane" },
  Buffer.from(key, "base64"),
  { algorithm: "HS512" },
);
console.log(token);
