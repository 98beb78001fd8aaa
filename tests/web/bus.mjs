// A private D-Bus session with its accessibility bus, and a screen reader's view of the page on it
// (bus.py): start the session before the browser, so that the browser joins it.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

// The session's configuration, which starts the accessibility bus and nothing else.
const sessionConfig = path.join(here, "..", "session", "session.conf");

// A session bus of our own: the environment that names it, for the programs that are to join it.
export async function privateSession() {
  const runtime = mkdtempSync(path.join(os.tmpdir(), "fervolino-bus-"));
  const daemon = spawn("dbus-daemon", ["--nofork", "--print-address=1",
    `--config-file=${sessionConfig}`], {
    stdio: ["ignore", "pipe", "ignore"], env: { ...process.env, XDG_RUNTIME_DIR: runtime } });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    daemon.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.trim());
    });
    daemon.once("exit", () => reject(new Error("dbus-daemon did not start")));
  });
  return {
    env: { DBUS_SESSION_BUS_ADDRESS: address, XDG_RUNTIME_DIR: runtime },
    stop() {
      daemon.kill();
      rmSync(runtime, { recursive: true, force: true });
    },
  };
}

// A private session named in this process's environment, for every program that it starts.
export async function startSession() {
  const session = await privateSession();
  const saved = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
    XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR, AT_SPI_BUS_ADDRESS: process.env.AT_SPI_BUS_ADDRESS };
  Object.assign(process.env, session.env);
  delete process.env.AT_SPI_BUS_ADDRESS;
  return {
    stop() {
      for (const [name, value] of Object.entries(saved)) {
        if (value === undefined) delete process.env[name];
        else process.env[name] = value;
      }
      session.stop();
    },
  };
}

// The page as a screen reader reads it: read(), act(id), heard(); see bus.py.
export async function startReader() {
  const reader = spawn("/usr/bin/python3", [path.join(here, "bus.py")],
    { stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: reader.stdout });
  const waiting = [];
  lines.on("line", (line) => waiting.shift()?.resolve(JSON.parse(line)));
  reader.once("exit", (code) => {
    for (const pending of waiting.splice(0)) pending.reject(new Error(`bus.py ended with ${code}`));
  });
  const next = () => new Promise((resolve, reject) => waiting.push({ resolve, reject }));
  const ready = next();
  const ask = async (command) => {
    const answer = next();
    reader.stdin.write(JSON.stringify(command) + "\n");
    const value = await answer;
    if (value && value.error) throw new Error(`bus.py: ${value.error}`);
    return value;
  };
  await ready;
  return {
    read: () => ask({ read: true }),
    act: (id) => ask({ act: id }),
    heard: () => ask({ heard: true }),
    close() {
      reader.stdin.end();
      reader.kill();
    },
  };
}
