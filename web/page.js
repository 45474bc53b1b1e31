// The page around the program: it starts the program (and starts it again
// after its end), shows its state in words, gives its keys as buttons, puts
// the canvas in full screen, says what went wrong where something did, and
// takes what the tests ask of it through the URL. The program itself is
// plenara.js with plenara.wasm; window.plenara is the one running.
"use strict";

const stage = document.getElementById("stage");
const message = document.getElementById("message");
const stateLine = document.getElementById("state");
const toolbar = document.getElementById("buttons");
const buttons = Array.from(toolbar.querySelectorAll("button"));
const keyButtons = buttons.filter((button) => button.dataset.code !== undefined);
const fullScreenButton = document.getElementById("full-screen");
const parameters = new URLSearchParams(location.search);
let canvas = document.getElementById("canvas");

// What the program shows, followed from the keys it is given: the solid of
// each solid's key, and the two switches. It starts as the program does.
// The solids are those of the toolbar, which the build writes from the
// program's table of solids, in its order, each with its key and the name
// it goes by.
const solidButtons = keyButtons.filter((button) => button.querySelector(".name") !== null);
const keyCodes = {space: 32, return: 13};
let shown = {};

// The page comes with the state at start in these words (index.html), so
// that nothing moves when the program's start writes it.
function describe() {
  const solid = solidButtons[shown.solid - 1].querySelector(".name").textContent;
  return solid + ", " + (shown.grey ? "grey" : "coloured") + " faces, " + (shown.flat ? "flat" : "smooth") +
         " shading";
}

function showState() {
  stateLine.textContent = describe() + ".";
  for (const button of keyButtons) {
    const code = Number(button.dataset.code);
    if (code === keyCodes.space) button.setAttribute("aria-pressed", String(shown.grey));
    else if (code === keyCodes.return) button.setAttribute("aria-pressed", String(shown.flat));
    else if (solidButtons.indexOf(button) + 1 === shown.solid) button.setAttribute("aria-current", "true");
    else button.removeAttribute("aria-current");
  }
}

function keyGiven(code) {
  const solid = solidButtons.findIndex((button) => Number(button.dataset.code) === code);
  if (code === keyCodes.space) shown.grey = !shown.grey;
  else if (code === keyCodes.return) shown.flat = !shown.flat;
  else if (solid >= 0) shown.solid = solid + 1;
  else return;
  showState();
}

// Shows `headline`, and under it `detail` and a button for `action`
// ({label, run}), over the canvas; with `instead`, the canvas goes and the
// buttons go out of use.
function showMessage(headline, detail, {instead = true, action = null} = {}) {
  const strong = document.createElement("strong");
  strong.textContent = headline;
  message.replaceChildren(strong);
  if (detail) {
    const small = document.createElement("small");
    small.textContent = detail;
    message.append(small);
  }
  if (action) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = action.label;
    button.addEventListener("click", action.run);
    message.append(button);
  }
  message.hidden = false;
  if (instead) {
    canvas.hidden = true;
    for (const button of keyButtons) button.disabled = true;
    stateLine.textContent = "";
  }
  const button = message.querySelector("button");
  if (button) button.focus();
}

function hideMessage() {
  message.hidden = true;
  message.replaceChildren();
}

// The program's end: ESC (status 0) and its start again, or a failure.
function ended(status, errors) {
  document.body.dataset.ended = String(status);
  if (document.fullscreenElement) document.exitFullscreen();
  if (parameters.has("script")) return;
  const reason = errors.length > 0 ? errors[errors.length - 1] : "exit status " + status;
  if (status === 0) {
    showMessage("The demo has ended.", "", {action: {label: "Start again", run: start}});
  } else if (reason.includes("no OpenGL")) {
    showMessage("The demo needs WebGL 2, which this browser does not give the page.", reason);
  } else {
    showMessage("The demo could not start.", reason);
  }
}

// The program stopped before its end: it could not be downloaded, or it
// failed (said once, whichever of its two ways of telling comes first).
function stopped(what, errors) {
  if (document.body.dataset.ended !== undefined) return;
  const text = String(what && what.message ? what.message : what);
  if (/wasm|fetch|NetworkError/i.test(text)) cannotDownload("plenara.wasm");
  else ended(1, errors.concat([text]));
}

function cannotDownload(what) {
  document.body.dataset.ended = "download";
  showMessage("The demo could not be downloaded.", what + " did not arrive; check the connection and reload the page.");
}

// A canvas of its own for every start, so that each run finds WebGL as new.
function freshCanvas() {
  const fresh = canvas.cloneNode(false);
  canvas.replaceWith(fresh);
  canvas = fresh;
  watchTheContext(canvas);
}

function start() {
  if (window.plenara) freshCanvas();
  delete document.body.dataset.ended;
  hideMessage();
  canvas.hidden = false;
  for (const button of keyButtons) button.disabled = false;
  shown = {solid: 1, grey: false, flat: false};
  showState();
  const errors = [];
  window.plenara = {
    canvas: canvas,
    print: (line) => console.log(line),
    printErr: (line) => {
      errors.push(line);
      console.warn(line);
    },
    preRun: [(program) => {
      // A test's scripted run (keys at frame numbers, frames kept by
      // number), and the rate without the pace, for measuring.
      if (parameters.has("script")) program.ENV.TINYGL_WEB_SCRIPT = parameters.get("script");
      if (parameters.has("unpaced")) program.ENV.vblank_mode = "0";
    }],
    onKeyGiven: keyGiven,
    onExit: (status) => ended(status, errors),
    onAbort: (what) => stopped(what, errors),
  };
  // A program that cannot be fetched rejects the promise and calls nothing.
  createPlenara(window.plenara).catch((reason) => stopped(reason, errors));
  canvas.focus();
}

// exit() ends the program's own calls with an ExitStatus thrown through
// them: that is the program ending, not a fault of the page.
window.addEventListener("error", (event) => {
  if (event.error && event.error.name === "ExitStatus") event.preventDefault();
});

// The browser may take WebGL away (a GPU reset, a tab long in the
// background); the program waits for it to come back, and the page says so
// meanwhile.
function watchTheContext(target) {
  target.addEventListener("webglcontextlost", () => {
    console.warn("plenara: the browser took the WebGL context away; the demo waits for it");
    showMessage("The browser has taken the drawing away for a moment.",
                "The demo goes on where it was when the browser gives it back.", {instead: false});
  });
  target.addEventListener("webglcontextrestored", hideMessage);
}

// The demo's keys are the canvas's and the page's: a key on a control (a
// button, a link) is the control's, as Enter and Space on a button are.
document.body.addEventListener("keydown", (event) => {
  if (event.target !== canvas && event.target !== document.body) event.stopPropagation();
});

// The buttons give the program their keys, as the keys do. A click of the
// mouse or a tap hands the keyboard back to the canvas; Enter or Space on a
// button leaves it on the button.
for (const button of keyButtons) {
  button.addEventListener("click", (event) => {
    const program = window.plenara;
    // Until the program runs, there is nothing to press the key in.
    if (program && program.calledRun) program._plenaraPressKey(Number(button.dataset.code));
    if (event.detail > 0) canvas.focus();
  });
}

// One stop of Tab for the whole toolbar; the arrows, Home and End move
// along it.
toolbar.addEventListener("keydown", (event) => {
  const steps = {ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1};
  const at = buttons.indexOf(document.activeElement);
  if (at < 0) return;
  let next;
  if (event.key in steps) next = (at + steps[event.key] + buttons.length) % buttons.length;
  else if (event.key === "Home") next = 0;
  else if (event.key === "End") next = buttons.length - 1;
  else return;
  event.preventDefault();
  for (const button of buttons) button.tabIndex = -1;
  buttons[next].tabIndex = 0;
  buttons[next].focus();
});

// Full screen: the canvas alone on the screen; the control or Escape
// brings the page back. While in full screen, Escape leaves it and does not
// end the demo (browsers keep the Escape that leaves full screen to
// themselves; this is for one that hands it on).
fullScreenButton.addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
});
document.addEventListener("fullscreenchange", () => {
  const full = document.fullscreenElement === stage;
  fullScreenButton.setAttribute("aria-pressed", String(full));
  canvas.focus();
});
window.addEventListener("keydown", (event) => {
  if (event.key !== "Escape" || !document.fullscreenElement) return;
  event.stopPropagation();
  event.preventDefault();
  document.exitFullscreen();
}, true);
if (!document.fullscreenEnabled) fullScreenButton.hidden = true;

// The page works offline once it has been served: the service worker keeps
// its files.
function keepForOffline() {
  if ("serviceWorker" in navigator && !parameters.has("script")) {
    navigator.serviceWorker.register("sw.js").catch((error) => console.log("plenara: not kept offline: " + error));
  }
}

// The program is fetched by the page, which a browser does only from a web
// server.
function load() {
  if (location.protocol === "file:") {
    document.body.dataset.ended = "file";
    showMessage("The demo must be served by a web server, not opened from the disk.",
                "Browsers do not run WebAssembly from a file:// page. Run scripts/web, which builds the page " +
                "and serves it on 127.0.0.1, or copy build-web/site/ to any web server.");
    return;
  }
  watchTheContext(canvas);
  const script = document.createElement("script");
  script.src = "plenara.js";
  script.onload = start;
  script.onerror = () => cannotDownload("plenara.js");
  document.body.append(script);
  keepForOffline();
}

load();
