// The same HS512 token with jose: SUBJECT ISSUER BASE64-KEY.
import { SignJWT } from "jose";

const [sub, iss, key] = process.argv.slice(2);
const now = Math.floor(Date.now() / 1000);
const token = await new SignJWT({})
  .setProtectedHeader({ alg: "HS512", typ: "JWT" })
  .setSubject(sub)
  .setNotBefore(now)
  .setExpirationTime(now + 300)
  .setIssuedAt(now)
  .setIssuer(iss)
  .setAudience("Kelvane")
  .sign(Buffer.from(key, "base64"));
console.log(token);
