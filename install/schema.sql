-- Tables of a new installation. Column order matters: rows are inserted by
-- position and exported column by column.
CREATE TABLE usuario (
  idusuario INTEGER PRIMARY KEY,
  nombre TEXT,
  usuario TEXT,
  clave TEXT,
  categoria TEXT);
CREATE INDEX usuario_login ON usuario (usuario COLLATE NOCASE);

CREATE TABLE cliente (
  cedula TEXT,
  nom TEXT,
  ape TEXT,
  tel TEXT,
  dir TEXT,
  ultima TEXT,
  fechaN TEXT,
  email TEXT);
CREATE INDEX cliente_cedula ON cliente (cedula COLLATE NOCASE);

CREATE TABLE categoria (
  idcategoria INTEGER PRIMARY KEY,
  nombre TEXT,
  imagen TEXT,
  ruta TEXT);
CREATE INDEX categoria_nombre ON categoria (nombre COLLATE NOCASE);

CREATE TABLE producto (
  idproducto INTEGER PRIMARY KEY AUTOINCREMENT,
  categoria_idcategoria INTEGER,
  nom TEXT,
  precio INTEGER,
  imagen TEXT,
  barcode TEXT);
CREATE INDEX producto_nom ON producto (nom COLLATE NOCASE);
CREATE INDEX producto_barcode ON producto (barcode COLLATE NOCASE);
CREATE INDEX producto_categoria ON producto (categoria_idcategoria);

CREATE TABLE ingredientes (
  codingrediente INTEGER PRIMARY KEY,
  nom TEXT,
  cantidad REAL,
  fechaingreso TEXT,
  fechaven TEXT,
  unidad TEXT);
CREATE INDEX ingredientes_nom ON ingredientes (nom COLLATE NOCASE);

CREATE TABLE producto_has_ingredientes (
  producto_idproducto INTEGER,
  ingredientes_codingrediente INTEGER,
  cantidad REAL);
CREATE INDEX receta_producto ON producto_has_ingredientes (producto_idproducto, ingredientes_codingrediente);

CREATE TABLE ventas (
  cod INTEGER PRIMARY KEY,
  usuario_idusuario INTEGER,
  cliente_cedula TEXT,
  fecha TEXT,
  hora TEXT,
  descuento INTEGER,
  total INTEGER,
  sub REAL,
  IVA REAL,
  pago TEXT,
  pagado INTEGER,
  cambio INTEGER);
CREATE INDEX ventas_fecha ON ventas (fecha);

CREATE TABLE producto_has_ventas (
  producto_idproducto TEXT,
  ventas_cod INTEGER,
  cantidad INTEGER);
CREATE INDEX lineas_venta ON producto_has_ventas (ventas_cod);
CREATE INDEX lineas_producto ON producto_has_ventas (producto_idproducto);

CREATE TABLE productotemp (
  idproducto INTEGER PRIMARY KEY,
  categoria_idcategoria INTEGER,
  nom TEXT,
  precio INTEGER);
CREATE INDEX productotemp_nom ON productotemp (nom COLLATE NOCASE);

CREATE TABLE proingtemp (
  producto_idproducto INTEGER,
  ingredientes_codingrediente INTEGER,
  cantidad REAL);
CREATE INDEX receta_temp ON proingtemp (producto_idproducto);

CREATE TABLE consecutivo (
  idconsecutivo INTEGER);

CREATE TABLE gastos (
  id INTEGER PRIMARY KEY,
  ingredientes_nom TEXT,
  ingredientes_codingrediente INTEGER,
  fecha TEXT,
  cantini REAL,
  cantfin REAL,
  gastado REAL);
CREATE INDEX gastos_ingrediente ON gastos (ingredientes_codingrediente, fecha);
CREATE INDEX gastos_nombre ON gastos (ingredientes_nom, fecha);
CREATE INDEX gastos_fecha ON gastos (fecha);

CREATE TABLE debajas (
  iddebajas INTEGER PRIMARY KEY,
  ingredientes_nom TEXT,
  ingredientes_codingrediente INTEGER,
  fecha TEXT,
  numero REAL,
  razon TEXT);
CREATE INDEX debajas_ingrediente ON debajas (ingredientes_codingrediente, fecha);
CREATE INDEX debajas_fecha ON debajas (fecha);
