// A private X server for a browser that needs a display: WebKit's MiniBrowser, and a browser that a
// screen reader reads on the accessibility bus, which a headless one is not on.
import { spawn } from "node:child_process";

// An Xvfb of our own: its display name, once it is ready, and a way to stop it.
export async function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    xvfb.once("exit", () => reject(new Error("Xvfb did not start")));
  });
  return { display, stop: () => xvfb.kill() };
}
