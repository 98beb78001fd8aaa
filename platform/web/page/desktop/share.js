// Passing the joke on, from the page's own chrome: the page's address, title and description handed
// to the system's share sheet where the browser has one; else the address copied to the
// clipboard, and said so; else the address shown, selected for copying.
import { element, said, sentence } from "./dom.js";
import { identity } from "./program.js";

function shared() {
  return { title: identity.title,
           text: document.querySelector('meta[name="description"]').getAttribute("content"),
           url: location.href.split("#")[0] };
}

async function passOn(button) {
  const data = shared();
  if (navigator.share) {
    try {
      await navigator.share(data);
      return;
    } catch (error) {
      // The visitor closed the sheet: nothing more to do. Refused: the clipboard, then.
      if (error && error.name === "AbortError") return;
    }
  }
  const place = button.parentElement;
  const copied = place.querySelector(".copied");
  copied.textContent = "";
  place.querySelector(".address")?.remove();
  try {
    await navigator.clipboard.writeText(data.url);
    copied.textContent = " " + sentence("address-copied").textContent;
    return;
  } catch (error) {
    // No clipboard, or not for this page: the address itself.
  }
  const field = element("input", "address", place);
  field.readOnly = true;
  field.value = data.url;
  field.setAttribute("aria-label", said("address"));
  field.focus();
  field.select();
}

// The offer, at the end of an element of the page's own, in a place of its own where what became
// of it is said, in a status that a screen reader announces.
export function offer(parent) {
  parent.append(" ");
  const place = element("span", "passing", parent);
  place.append(sentence("pass-on"));
  const button = place.querySelector(".pass-on");
  button.addEventListener("click", () => passOn(button));
  element("span", "copied", place).setAttribute("role", "status");
}
