-- Tables of a new installation on a PostgreSQL server: the same tables,
-- columns and indexes as schema.sql, in PostgreSQL's words. Every table has
-- a last column "rowid" that numbers its rows in the order they were added,
-- as SQLite's does; in a table with a whole-number key it is the key, and a
-- row added without a key (NULL) gets the next one.
CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

CREATE FUNCTION trv_rowid() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  pk text := TG_ARGV[0];
  seq regclass := TG_ARGV[1]::regclass;
  id bigint;
BEGIN
  IF pk <> '' THEN
    id := (to_jsonb(NEW) ->> pk)::bigint;
    IF id IS NULL THEN
      id := nextval(seq);
      NEW := jsonb_populate_record(NEW, jsonb_build_object(pk, id));
    ELSIF TG_OP = 'INSERT' AND id > coalesce(pg_sequence_last_value(seq), 0) THEN
      PERFORM setval(seq, id);
    END IF;
  ELSIF TG_OP = 'UPDATE' THEN
    id := OLD.rowid;
  ELSE
    id := nextval(seq);
  END IF;
  NEW.rowid := id;
  IF TG_OP = 'INSERT' THEN
    PERFORM set_config('trv.ultimo_id', id::text, false);
  END IF;
  RETURN NEW;
END $$;

CREATE TABLE usuario (
  idusuario bigint PRIMARY KEY,
  nombre text,
  usuario text,
  clave text,
  categoria text,
  rowid bigint);
CREATE INDEX usuario_login ON usuario (usuario COLLATE nocase);

CREATE TABLE cliente (
  cedula text,
  nom text,
  ape text,
  tel text,
  dir text,
  ultima text,
  fechaN text,
  email text,
  rowid bigint);
CREATE INDEX cliente_cedula ON cliente (cedula COLLATE nocase);

CREATE TABLE categoria (
  idcategoria bigint PRIMARY KEY,
  nombre text,
  imagen text,
  ruta text,
  rowid bigint);
CREATE INDEX categoria_nombre ON categoria (nombre COLLATE nocase);

CREATE TABLE producto (
  idproducto bigint PRIMARY KEY,
  categoria_idcategoria bigint,
  nom text,
  precio bigint,
  imagen text,
  barcode text,
  rowid bigint);
CREATE INDEX producto_nom ON producto (nom COLLATE nocase);
CREATE INDEX producto_barcode ON producto (barcode COLLATE nocase);
CREATE INDEX producto_categoria ON producto (categoria_idcategoria);

CREATE TABLE ingredientes (
  codingrediente bigint PRIMARY KEY,
  nom text,
  cantidad double precision,
  fechaingreso text,
  fechaven text,
  unidad text,
  rowid bigint);
CREATE INDEX ingredientes_nom ON ingredientes (nom COLLATE nocase);

CREATE TABLE producto_has_ingredientes (
  producto_idproducto bigint,
  ingredientes_codingrediente bigint,
  cantidad double precision,
  rowid bigint);
CREATE INDEX receta_producto ON producto_has_ingredientes (producto_idproducto, ingredientes_codingrediente);

CREATE TABLE ventas (
  cod bigint PRIMARY KEY,
  usuario_idusuario bigint,
  cliente_cedula text,
  fecha text,
  hora text,
  descuento bigint,
  total bigint,
  sub double precision,
  IVA double precision,
  pago text,
  pagado bigint,
  cambio bigint,
  rowid bigint);
CREATE INDEX ventas_fecha ON ventas (fecha);

CREATE TABLE producto_has_ventas (
  producto_idproducto text,
  ventas_cod bigint,
  cantidad bigint,
  rowid bigint);
CREATE INDEX lineas_venta ON producto_has_ventas (ventas_cod);
CREATE INDEX lineas_producto ON producto_has_ventas (producto_idproducto);

CREATE TABLE productotemp (
  idproducto bigint PRIMARY KEY,
  categoria_idcategoria bigint,
  nom text,
  precio bigint,
  rowid bigint);
CREATE INDEX productotemp_nom ON productotemp (nom COLLATE nocase);

CREATE TABLE proingtemp (
  producto_idproducto bigint,
  ingredientes_codingrediente bigint,
  cantidad double precision,
  rowid bigint);
CREATE INDEX receta_temp ON proingtemp (producto_idproducto);

CREATE TABLE consecutivo (
  idconsecutivo bigint,
  rowid bigint);

CREATE TABLE gastos (
  id bigint PRIMARY KEY,
  ingredientes_nom text,
  ingredientes_codingrediente bigint,
  fecha text,
  cantini double precision,
  cantfin double precision,
  gastado double precision,
  rowid bigint);
CREATE INDEX gastos_ingrediente ON gastos (ingredientes_codingrediente, fecha);
CREATE INDEX gastos_nombre ON gastos (ingredientes_nom, fecha);
CREATE INDEX gastos_fecha ON gastos (fecha);

CREATE TABLE debajas (
  iddebajas bigint PRIMARY KEY,
  ingredientes_nom text,
  ingredientes_codingrediente bigint,
  fecha text,
  numero double precision,
  razon text,
  rowid bigint);
CREATE INDEX debajas_ingrediente ON debajas (ingredientes_codingrediente, fecha);
CREATE INDEX debajas_fecha ON debajas (fecha);

-- Each table's row numbers and the trigger that gives them.
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES
      ('usuario', 'idusuario'), ('cliente', ''), ('categoria', 'idcategoria'), ('producto', 'idproducto'),
      ('ingredientes', 'codingrediente'), ('producto_has_ingredientes', ''), ('ventas', 'cod'),
      ('producto_has_ventas', ''), ('productotemp', 'idproducto'), ('proingtemp', ''), ('consecutivo', ''),
      ('gastos', 'id'), ('debajas', 'iddebajas')) AS v(tabla, clave)
  LOOP
    EXECUTE format('CREATE SEQUENCE %I', t.tabla || '_rowid');
    EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE ON %I FOR EACH ROW EXECUTE FUNCTION trv_rowid(%L, %L)',
                   t.tabla || '_rowid', t.tabla, t.clave, t.tabla || '_rowid');
    EXECUTE format('CREATE UNIQUE INDEX %I ON %I (rowid)', t.tabla || '_orden', t.tabla);
  END LOOP;
END $$;
